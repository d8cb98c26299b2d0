#pragma once

#include "FeeBasis.h"

#include <QList>

#include <functional>
#include <memory>

namespace tarvex::calc {

// The bases of a page's fee lines, whose reader-only parts (what the charge base counts and the rate it
// multiplies, why the row applied) are worked out the first time someone reads them: an estimate whose basis
// nobody asks for does not pay for them. The lists of one calculation share their lines, so a line read
// through the applied tariffs and through the check window is worked out once. Not for use from two threads.
class DeferredFeeBases final
{
public:
    // Fills in the reader-only parts of a basis.
    using Describe = std::function<void(FeeBasis&)>;

    // One line: its basis and what is left to fill in.
    class Line final
    {
    public:
        Line(const FeeBasis& basis, Describe describe) : m_basis(basis), m_describe(std::move(describe)) {}
        const FeeBasis& described()
        {
            if (m_describe) {
                const Describe describe = std::move(m_describe);
                m_describe = nullptr;
                describe(m_basis);
            }
            return m_basis;
        }

    private:
        FeeBasis m_basis;
        Describe m_describe;
    };
    using SharedLine = std::shared_ptr<Line>;

    static SharedLine line(const FeeBasis& basis, Describe describe = {})
    {
        return std::make_shared<Line>(basis, std::move(describe));
    }

    void clear()
    {
        m_lines.clear();
        m_read.clear();
        m_readWhole = true;
    }
    void append(SharedLine line)
    {
        m_lines.append(std::move(line));
        m_readWhole = false;
    }
    void append(const FeeBasis& basis) { append(line(basis)); }
    qsizetype size() const { return m_lines.size(); }
    // Every line, described.
    const QList<FeeBasis>& list() const
    {
        if (!m_readWhole) {
            m_read.clear();
            m_read.reserve(m_lines.size());
            for (const SharedLine& l : m_lines)
                m_read.append(l->described());
            m_readWhole = true;
        }
        return m_read;
    }

private:
    QList<SharedLine> m_lines;
    mutable QList<FeeBasis> m_read;
    mutable bool m_readWhole = true;
};

} // namespace tarvex::calc
