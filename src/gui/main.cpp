#include <QApplication>
#include <QLabel>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Brantok"));
    QApplication::setApplicationName(QStringLiteral("TVX"));
    QApplication::setApplicationDisplayName(QStringLiteral("Tarvex"));
    QLabel placeholder(QStringLiteral("Tarvex"));
    placeholder.setWindowTitle(QStringLiteral("Tarvex"));
    placeholder.show();
    return QApplication::exec();
}
