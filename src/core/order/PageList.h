#pragma once

// Pages of 25 over a loaded list: which page is shown and which row each button stands for.
class PageList final
{
public:
    static constexpr int kPageSize = 25;

    // A new list of `rows` rows, shown from page 1 (no page when empty).
    void reset(int rows);

    // The rows known changed (a list read a page at a time); the shown page stays while it exists.
    void setRows(int rows);

    int rows() const { return m_rows; }
    int pageCount() const { return (m_rows + kPageSize - 1) / kPageSize; }
    // The page shown, from 1; 0 when the list has no page.
    int page() const { return m_page; }

    // Index (from 0) of the row under button k (1..25) of the shown page; -1 past the end.
    int rowOf(int k) const;
    // Rows shown on the current page.
    int shownCount() const;

    // Each returns false and changes nothing when there is no such page.
    bool next();
    bool previous();

private:
    int m_rows = 0;
    int m_page = 0;
};
