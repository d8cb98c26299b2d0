#include "ChargeBase.h"

#include "tariffs/TariffText.h"

#include <QStringList>

namespace tarvex::calc {
namespace {

struct Keyword
{
    const char* keyword;
    const char* factor; // multiplier, or the per-tug factor name when perTug
    bool perTug;
};

// Table order is search order.
constexpr Keyword Keywords[] = {
    {"/day(-1)", "*DAYSM1", false},
    {"/day", "*DAYS", false},
    {"/month", "*URND(DAYS/30)", false},
    {"/meter", "*LOA", false},
    {"/beammeter", "*BEAM", false},
    {"/gtu", "*GT", false},
    {"/ntu", "*NT", false},
    {"/tcuload", "*TCL", false},
    {"/tcudischarge", "*TCD", false},
    {"/tcu", "*TC", false},
    {"/containerload", "*CTRSL", false},
    {"/containerdischarge", "*CTRSD", false},
    {"/container", "*CTRS", false},
    {"/tugshour", "*TTHRS", false},
    {"/tugsminute", "*TTMNS", false},
    {"/tugsline", "*TTLS", false},
    {"/tugshpu", "*TTHP", false},
    {"/tughour", "THRS", true},
    {"/tugminute", "TMNS", true},
    {"/tugline", "TLS", true},
    {"/tughpu", "THP", true},
    {"/hpu", "*HP", false},
    {"/bowthruster", "*BTHR", false},
    {"/sternthruster", "*STHR", false},
    {"/tug", "*TUGS", false},
    {"/waterton", "*WTRT", false},
    {"/wbhour", "*WTBH", false},
    {"/kwh", "*KWHS", false},
    {"/fbmeter", "*FBMTS", false},
    {"/residueton", "*REZT", false},
};

} // namespace

QString ChargeBase::unitPart(const QString& cell)
{
    return tariffs::splitChargeBase(cell).unitPart.toLower();
}

QString ChargeBase::notLessPart(const QString& cell)
{
    return tariffs::notLessPartAsFound(cell);
}

bool ChargeBase::isPlainNumber(const QString& notLess)
{
    return tariffs::isNumber(notLess);
}

bool ChargeBase::isGroupTag(const QString& notLess)
{
    return !notLess.isEmpty() && !isPlainNumber(notLess);
}

void ChargeBase::apply(QString& formula, QString& unit)
{
    QStringList perTug;
    for (const Keyword& k : Keywords) {
        const QLatin1String keyword(k.keyword);
        if (unit.contains(keyword, Qt::CaseInsensitive)) {
            unit.remove(keyword, Qt::CaseInsensitive);
            if (k.perTug)
                perTug.append(QLatin1String(k.factor));
            else
                formula = QLatin1Char('(') + formula + QLatin1Char(')') + QLatin1String(k.factor);
        }
        if (QLatin1String(k.keyword) == QLatin1String("/tughpu") && !perTug.isEmpty())
            formula = QLatin1Char('(') + formula + QLatin1String(")*everytug[") +
                      perTug.join(QLatin1Char('*')) + QLatin1Char(']');
    }
}

} // namespace tarvex::calc
