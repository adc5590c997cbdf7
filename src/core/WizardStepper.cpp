/*
 * Holds a wizard's page index and button states. next and prior ask the Before handler whether to
 * move, step only inside the first and last page, call the After handler only on a real move, and
 * then recompute the buttons. Both moves do nothing until setPageControl gives a page count above
 * zero.
 */
#include "core/WizardStepper.h"

namespace kelmo {

void WizardStepper::setPageControl(int pageCount)
{
    m_pageCount = pageCount;
    m_mayJumpForward = true;
    m_mayJumpBack = true;
    m_currIndex = m_firstIndex;
}

void WizardStepper::setFirstIndex(int index)
{
    m_firstIndex = index;
    m_currIndex = index;
    m_priorEnabled = false;
    m_nextEnabled = index != m_lastIndex;
}

int WizardStepper::lastPage() const
{
    // With no last index set, the last page is pageCount - 1, so 5 pages give index 4.
    return m_lastIndex == -1 ? m_pageCount - 1 : m_lastIndex;
}

void WizardStepper::enableButtons()
{
    // Finish and Next never show together: only the last page enables Finish.
    m_finishEnabled = m_currIndex == lastPage();
    m_nextEnabled = !m_finishEnabled;
    m_priorEnabled = m_currIndex > m_firstIndex;
}

void WizardStepper::next()
{
    if (!hasPageControl())
        return;
    if (BeforeNext)
        BeforeNext(m_currIndex, m_mayJumpForward);
    if (m_mayJumpForward && m_currIndex < lastPage()) {
        ++m_currIndex;
        if (AfterNext)
            AfterNext(m_currIndex);
    }
    m_mayJumpBack = true;
    enableButtons();
}

void WizardStepper::prior()
{
    if (!hasPageControl())
        return;
    if (BeforePrior)
        BeforePrior(m_currIndex, m_mayJumpBack);
    if (m_mayJumpBack && m_currIndex > m_firstIndex) {
        --m_currIndex;
        if (AfterPrior)
            AfterPrior(m_currIndex);
    }
    m_mayJumpForward = true;
    enableButtons();
}

void WizardStepper::finish()
{
    if (m_finishEnabled && OnFinishClick)
        OnFinishClick();
}

}
