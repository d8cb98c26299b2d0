/*
 * Builds the lines of a proforma in a fixed order: the introduction, a principal line, each
 * section slot's items and sub-total, the grand total, then an optional exchange-rate line and
 * agreed-rate footnote, the chart position, the note and the ending. compose copies the header
 * fields into a fresh Proforma and runs a one-shot Composition over it. Composition holds
 * references to the source, the options and the output, a ReadableTerms built once from the
 * source, and a flag that appending items sets and the footnote reads later. A slot's sub-total
 * goes after its items or, with section titles, before them.
 */
#include "ProformaComposer.h"

#include "Placeholders.h"
#include "ProformaOptions.h"
#include "ProformaSource.h"
#include "ReadableTerms.h"

#include "calc/FeeBasisText.h"
#include "calc/Sections.h"
#include "tariffs/TariffText.h"

namespace tarvex::proforma {
namespace {

// The basis line starts where the default item's "calculated by:" line does.
const QString BasisIndent = QStringLiteral("         ");

// Used once per compose: the source, options and output it refers to must outlive run(), and
// m_anyAgreed is only meaningful once every slot's items have been appended.
class Composition final
{
public:
    Composition(const ProformaSource& source, const ProformaOptions& options, Proforma& out)
        : m_source(source), m_options(options), m_out(out), m_terms(source)
    {}

    void run()
    {
        if (m_options.printIntroduction)
            appendGeneral(m_options.templates.introduction, LineKind::Introduction);
        if (!m_source.principalName.isEmpty())
            m_out.append(LineKind::Introduction, QStringLiteral("Principal: ") + m_source.principalName);
        // Slots go in calc order, and the pair handling relies on it: itemsFirst writes the shared
        // pilotage and tugs block at the Out slot, titleFirst at the In slot.
        for (int slot = 0; slot < calc::SlotCount; ++slot) {
            if (m_options.sectionAsTitle)
                titleFirst(slot);
            else
                itemsFirst(slot);
        }
        // With titles, each block opens with a separator but nothing closes the last one, so one
        // is added before the grand total.
        if (m_options.sectionAsTitle)
            m_out.appendSeparator();
        // The grand total is printed whatever the section options say.
        appendSection(m_source.grandTotalName, m_source.grandTotal);
        if (m_options.secondCurrency.isSet())
            m_out.append(LineKind::Section, exchangeRateLine());
        // The footnote is written only in Mark mode. In SideBySide mode each agreed line already
        // names its tariff amount, so no footnote is written.
        if (m_anyAgreed && m_options.agreedMarking == ProformaOptions::AgreedMarking::Mark)
            m_out.append(LineKind::Section, QStringLiteral("* agreed rate"));
        m_out.appendSeparator();
        if (m_options.printChart && !m_source.breakdown.isEmpty()) {
            m_out.chart = m_source.breakdown;
            // chartAt records the line count here, so the chart sits after the closing separator
            // and before the note and ending.
            m_out.chartAt = m_out.size();
            m_out.chartTitle = QStringLiteral("Where the grand total of ") + m_source.grandTotal +
                               QLatin1Char(' ') + m_options.currencyName + QStringLiteral(" goes");
        }
        if (m_options.printNote)
            appendGeneral(m_options.templates.note, LineKind::Note);
        if (m_options.printEnding)
            appendGeneral(m_options.templates.ending, LineKind::Ending);
    }

private:
    const ProformaSource::Slot& slotAt(int slot) const
    {
        return m_source.slots.at(static_cast<std::size_t>(slot));
    }

    // Pilotage and tugs and mooring fill two slots each but get one sub-total block: after the outgoing
    // items, or, as a title, before the incoming ones.
    void itemsFirst(int slot)
    {
        appendItems(slot);
        if (slot != calc::slot::PilotageIn && slot != calc::slot::TugsIn && printsSubtotal(slot)) {
            appendSection(slotAt(slot).name, slotAt(slot).total);
            m_out.appendSeparator();
        }
    }

    void titleFirst(int slot)
    {
        if (slot != calc::slot::PilotageOut && slot != calc::slot::TugsOut && printsSubtotal(slot)) {
            m_out.appendSeparator();
            appendSection(slotAt(slot).name, slotAt(slot).total);
        }
        appendItems(slot);
    }

    // The rate the second amounts were converted at, as the proforma states it under the grand total.
    QString exchangeRateLine() const
    {
        const SecondCurrency& second = m_options.secondCurrency;
        const QChar decimal = m_source.decimalSeparator;
        // The rate is written with the estimate's decimal separator, falling back to '.' when that
        // separator is null.
        const QString rate = second.rate().text(decimal.isNull() ? QLatin1Char('.') : decimal);
        return QStringLiteral("Exchange rate: 1 ") + m_options.currencyName + QStringLiteral(" = ") + rate +
               QLatin1Char(' ') + second.code();
    }

    // printSections off hides every sub-total. Otherwise a zero total is hidden unless
    // sectionPrintZero is set, so "0,00" with ',' as the point prints nothing by default.
    bool printsSubtotal(int slot) const
    {
        return m_options.printSections &&
               (m_options.sectionPrintZero ||
                !ProformaComposer::isZeroTotal(slotAt(slot).total, m_source.decimalSeparator));
    }

    void appendItems(int slot)
    {
        if (!m_options.printItems)
            return;
        const ProformaSource::Slot& source = slotAt(slot);
        for (qsizetype index = 0; index < source.records.size(); ++index) {
            const calc::TSecItem& record = source.records.at(index);
            // A record without a code prints neither its item lines nor its basis line.
            if (record.code.isEmpty())
                continue;
            // Agreed rows count from 1, so record 0 is looked up as row 1.
            const calc::AgreedLine* agreed = calc::agreedLineAt(source.agreed, static_cast<int>(index) + 1);
            if (!agreed) {
                for (const QString& line : m_options.templates.item)
                    m_out.append(LineKind::Item, Placeholders::item(line, record, m_terms, m_options));
                appendBasis(source, index, record);
                continue;
            }
            // An agreed line shows the amount charged (and an agreed formula in the tariff's place), marked.
            m_anyAgreed = true;
            // The agreed amount goes on a copy, so appendBasis still receives the unchanged record
            // and its code.
            calc::TSecItem shown = record;
            shown.value = agreed->agreedFee;
            if (agreed->rule.kind == principals::RuleKind::Formula)
                shown.formula = agreed->rule.value;
            // Mark gives " *". SideBySide gives, for a tariff fee "120.00" in Euro, " (tariff
            // 120.00 Euro)".
            const QString suffix = m_options.agreedMarking == ProformaOptions::AgreedMarking::Mark
                                       ? QStringLiteral(" *")
                                       : QStringLiteral(" (tariff ") + agreed->tariffFee + QLatin1Char(' ') +
                                             m_options.currencyName + QLatin1Char(')');
            for (const QString& line : m_options.templates.item)
                m_out.append(LineKind::Item, Placeholders::item(line, shown, m_terms, m_options, suffix));
            appendBasis(source, index, record);
        }
    }

    // The line under a fee line that tells how its amount was reached, when the options ask for it.
    void appendBasis(const ProformaSource::Slot& source, qsizetype index, const calc::TSecItem& record)
    {
        // The basis is printed only when the bases list has an entry at the same index with the
        // same code. An empty or misaligned list prints no basis rather than another record's
        // basis.
        if (m_options.printBasis && index < source.bases.size() && source.bases.at(index).code == record.code)
            m_out.append(LineKind::Item, BasisIndent + calc::FeeBasisText::line(source.bases.at(index)));
    }

    void appendSection(const QString& name, const QString& total)
    {
        for (const QString& line : m_options.templates.section)
            m_out.append(LineKind::Section,
                         Placeholders::section(line, name, total, m_options.currencyName,
                                               m_options.secondCurrency, m_source.decimalSeparator));
    }

    void appendGeneral(const QStringList& lines, LineKind kind)
    {
        for (const QString& line : lines)
            m_out.append(kind, Placeholders::general(line, m_source));
    }

    const ProformaSource& m_source;
    const ProformaOptions& m_options;
    Proforma& m_out;
    const ReadableTerms m_terms;
    bool m_anyAgreed = false;
};

} // namespace

// Trims the text and turns the given point into '.' before reading it. For example, " 0,00 " with
// ',' becomes "0.00", which reads as 0.
bool ProformaComposer::isZeroTotal(const QString& total, QChar decimal)
{
    QString text = total.trimmed();
    if (!decimal.isNull() && decimal != QLatin1Char('.'))
        text.replace(decimal, QLatin1Char('.'));
    return tariffs::readNumber(text) == 0.0;
}

// The header fields are set here, because Composition only appends lines and chart data.
Proforma ProformaComposer::compose(const ProformaSource& source, const ProformaOptions& options)
{
    Proforma proforma;
    proforma.vesselName = source.vesselName;
    proforma.profileName = source.profileName;
    proforma.secondCurrency = options.secondCurrency;
    proforma.decimalSeparator = source.decimalSeparator;
    Composition(source, options, proforma).run();
    return proforma;
}

} // namespace tarvex::proforma
