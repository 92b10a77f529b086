/*
 * Keeps a row count and the page shown, in pages of 25, and maps a button number to a row index.
 * Every method keeps the page at 0 exactly when there are no rows, and otherwise inside
 * 1..pageCount.
 */
#include "PageList.h"

#include <algorithm>

void PageList::reset(int rows)
{
    // Negative counts become 0. For example, reset(26) gives page 1 of 2.
    m_rows = std::max(0, rows);
    m_page = m_rows > 0 ? 1 : 0;
}

void PageList::setRows(int rows)
{
    m_rows = std::max(0, rows);
    // Page 3 with setRows(40) clamps to page 2. Page 0 with setRows(30) becomes page 1.
    m_page = std::clamp(m_page, m_rows > 0 ? 1 : 0, pageCount());
}

int PageList::rowOf(int k) const
{
    if (m_page < 1 || k < 1 || k > kPageSize)
        return -1;
    // Page 2, button 3 gives row 27, or -1 if the list has 27 rows or fewer.
    const int row = (m_page - 1) * kPageSize + k - 1;
    return row < m_rows ? row : -1;
}

int PageList::shownCount() const
{
    if (m_page < 1)
        return 0;
    // 30 rows on page 2 give 5.
    return std::min(kPageSize, m_rows - (m_page - 1) * kPageSize);
}

bool PageList::next()
{
    if (m_page < 1 || m_page >= pageCount())
        return false;
    ++m_page;
    return true;
}

bool PageList::previous()
{
    if (m_page <= 1)
        return false;
    --m_page;
    return true;
}
