#pragma once

#include <QString>

namespace tarvex {

// The cipher key of every data file the program reads or writes (tariffs files, vessel profiles, tugs
// scenarios). It must be the same wherever the program opens one of its files.
class DatafileKey final
{
public:
    // The key in force: the environment variable TARVEX_DATAFILE_KEY when it is set and not empty (tests
    // check the cipher with other keys through it), otherwise `defaultKey()`.
    static QString programKey();
    // The built-in key: 34 ASCII letters.
    static QString defaultKey();
};

} // namespace tarvex
