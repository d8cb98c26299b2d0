#pragma once

#include <QString>

namespace tarvex {

// The names the program's settings store, its data folder and its single-instance lock are kept under:
// the organisation "Brantok" and the application "TVX". The program, tarvex-cli and the tests set them here.
class ProgramNames final
{
public:
    static QString organisation() { return QStringLiteral("Brantok"); }
    static QString application() { return QStringLiteral("TVX"); }

    // Sets both on the running application object.
    static void apply();
};

} // namespace tarvex
