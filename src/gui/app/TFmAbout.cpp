/*
 * Builds the about box in its constructor. It shows the program's icon at 64 by 64 pixels, the
 * name in a bold font six points above the label's own size, the version taken from the build's
 * TARVEX_VERSION macro, the three-line motto, and a centred Ok button that accepts the dialog.
 */
#include "TFmAbout.h"

#include "Pictures.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvex::gui {

TFmAbout::TFmAbout(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FmAbout"));
    setWindowTitle(QStringLiteral("About"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(28, 16, 28, 12);
    auto* picture = new QLabel(this);
    picture->setPixmap(Pictures::program().pixmap(64, 64));
    picture->setObjectName(QStringLiteral("imgProgram"));
    picture->setAlignment(Qt::AlignCenter);
    layout->addWidget(picture);

    auto* name = new QLabel(QStringLiteral("Tarvex"), this);
    name->setObjectName(QStringLiteral("lblName"));
    QFont font = name->font();
    font.setPointSize(font.pointSize() + 6);
    font.setBold(true);
    name->setFont(font);
    name->setAlignment(Qt::AlignCenter);
    layout->addWidget(name);

    // TARVEX_VERSION has to be a string literal defined at build time, since QStringLiteral takes
    // it as its argument.
    auto* version = new QLabel(QStringLiteral("Version %1").arg(QStringLiteral(TARVEX_VERSION)), this);
    version->setObjectName(QStringLiteral("lblVersion"));
    version->setAlignment(Qt::AlignCenter);
    layout->addWidget(version);

    auto* motto = new QLabel(
        QStringLiteral("the easy way to issue\na maritime proforma of\nDisbursement Accounts"), this);
    motto->setAlignment(Qt::AlignCenter);
    layout->addWidget(motto);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&Ok"));
    buttons->setCenterButtons(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    // SetFixedSize makes the dialog take its layout's size hint and keeps the user from resizing
    // it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

} // namespace tarvex::gui
