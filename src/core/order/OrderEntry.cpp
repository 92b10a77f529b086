/*
 * Drives order taking against the local store and the open ticket. takeOrder loads the option
 * lists and categories, touchCategory and the page keys read product pages, and touchProduct or
 * change opens the options panel by setting m_mark to NewLine or Change. confirm and gift both go
 * through writeLines, which writes into the ticket and sets m_mark back to Closed. While m_mark is
 * not Closed, touchProduct and change are refused; while it is Closed, writeLines is refused.
 * Store errors become a false return, and some also show a warning.
 */
#include "OrderEntry.h"

#include "LinePricing.h"
#include "OpenTicket.h"
#include "store/Clock.h"
#include "store/Prompter.h"
#include "store/RegisterState.h"
#include "store/SqlStatement.h"

#include <algorithm>

namespace {

// Shows a warning notice with the sentence on one line and the store's error text on the next.
void report(const QString &sentence, const DbError &error)
{
    Prompter::notice(sentence + QStringLiteral("\r\n") + error.text(), Prompter::Icon::Warning);
}

} // namespace

OrderEntry::OrderEntry(RegisterState &state, OpenTicket &ticket, QSqlDatabase db, QObject *parent)
    : QObject(parent), m_state(state), m_ticket(ticket), m_db(std::move(db))
{
}

bool OrderEntry::takeOrder()
{
    try {
        // Both lists are read before either replaces what is shown: a failure leaves the old menu.
        OptionLists lists = MenuStore::loadOptionLists(m_db);
        std::vector<MenuCategory> categories = MenuStore::loadCategories(m_db);
        m_panel.setLists(std::move(lists));
        m_categories = std::move(categories);
    } catch (const DbError &e) {
        report(QStringLiteral("读取菜单失败!"), e);
        return false;
    }
    // Runs only after both reads succeed. For example, 30 categories give pageCount 2 with page 1
    // shown; no categories give page 0.
    m_categoryPages.reset(static_cast<int>(m_categories.size()));
    return true;
}

bool OrderEntry::touchCategory(int k)
{
    // Recorded before any check, so it holds the last button touched even when that button had no
    // row or the read failed.
    m_lastCategory = k;
    // -1 when k is outside 1..25 or past the categories on the shown page.
    const int row = m_categoryPages.rowOf(k);
    if (row < 0)
        return false;
    const QString code = m_categories.at(static_cast<size_t>(row)).code;
    std::vector<MenuProduct> page;
    try {
        // One row past the page tells the next-page key whether there is a page 2.
        page = MenuStore::loadProducts(m_db, code, 0, PageList::kPageSize + 1);
    } catch (const DbError &) {
        return false; // the grid keeps what it showed
    }
    // Nothing changes until the read succeeds. The cached full list and code map belong to the
    // previous category, so both are dropped.
    m_productCategory = code;
    m_allProducts.reset();
    m_codeByLowerCode.reset();
    // Counts the extra row: 26 rows read give pageCount 2, so the next-page key works, yet only 25
    // are shown. 10 rows read give one page.
    m_productPages.reset(static_cast<int>(page.size()));
    page.resize(std::min(page.size(), static_cast<size_t>(PageList::kPageSize)));
    m_shown = std::move(page);
    return true;
}

bool OrderEntry::nextProductPage()
{
    // pageCount counts only the rows read so far. Each read takes one row past its page, so the
    // next page counts only once a row of it is known.
    if (m_productPages.page() >= m_productPages.pageCount())
        return false;
    return showProductPage(m_productPages.page() + 1);
}

bool OrderEntry::previousProductPage()
{
    if (m_productPages.page() <= 1)
        return false;
    return showProductPage(m_productPages.page() - 1);
}

bool OrderEntry::showProductPage(int page)
{
    if (!m_productCategory)
        return false;
    // Page 2 starts at row 25.
    const int first = (page - 1) * PageList::kPageSize;
    std::vector<MenuProduct> rows;
    try {
        rows = MenuStore::loadProducts(m_db, *m_productCategory, first, PageList::kPageSize + 1);
    } catch (const DbError &) {
        return false;
    }
    if (rows.empty())
        return false; // the menu shrank under the page: the move fails and the page stays
    // From page 1 to page 2, 26 rows read give known 51 and pageCount 3; 10 rows read give known
    // 35 and pageCount 2.
    const int known = first + static_cast<int>(rows.size());
    // The page moves within the rows known, so the new rows are set on the side that keeps it.
    if (page < m_productPages.page()) {
        // Backward, the page moves before the clamp in setRows. If the menu shrank to 40 rows,
        // going from page 3 to page 2 gives known 40 and pageCount 2. Calling setRows first would
        // clamp page 3 to 2, and previous would then land on 1.
        m_productPages.previous();
        m_productPages.setRows(known);
    } else {
        // Forward, setRows must come first so that pageCount already includes the target page;
        // otherwise next() would refuse.
        m_productPages.setRows(known);
        m_productPages.next();
    }
    rows.resize(std::min(rows.size(), static_cast<size_t>(PageList::kPageSize)));
    m_shown = std::move(rows);
    return true;
}

const std::vector<MenuProduct> &OrderEntry::products()
{
    static const std::vector<MenuProduct> none;
    // Empty when no category was touched. A failed read leaves the cache unset, so the next call
    // tries again.
    if (!m_allProducts && m_productCategory) {
        try {
            m_allProducts = MenuStore::loadProducts(m_db, *m_productCategory);
        } catch (const DbError &) {
            return none;
        }
    }
    return m_allProducts ? *m_allProducts : none;
}

std::optional<MenuProduct> OrderEntry::productOfTouchedCategory(const QString &code)
{
    if (!m_productCategory)
        return std::nullopt;
    // Built once per touched category. Store errors are not caught here; change() calls this
    // inside its own try.
    if (!m_codeByLowerCode) {
        const QStringList codes = MenuStore::loadProductCodes(m_db, *m_productCategory);
        QHash<QString, QString> byLower;
        byLower.reserve(codes.size());
        // The first in code order wins, as on the pages.
        for (const QString &c : codes)
            if (const QString lower = c.toLower(); !byLower.contains(lower))
                byLower.insert(lower, c);
        m_codeByLowerCode = std::move(byLower);
    }
    const auto it = m_codeByLowerCode->constFind(code.toLower());
    if (it == m_codeByLowerCode->constEnd())
        return std::nullopt;
    // Loads by the stored code in its original case.
    return MenuStore::loadProduct(m_db, *m_productCategory, *it);
}

bool OrderEntry::touchProduct(int k)
{
    m_lastProduct = k;
    const int row = m_productPages.rowOf(k);
    // Refused while the panel is open for a new or changed line. The row check keeps k inside the
    // shown page, so k - 1 indexes m_shown.
    if (row < 0 || m_mark != Mark::Closed)
        return false;
    choose(m_shown.at(static_cast<size_t>(k - 1)));
    // Cup, ice and sugar keep what the last reset or line left pressed.
    m_panel.releaseForNewLine();
    m_mark = Mark::NewLine;
    return true;
}

void OrderEntry::choose(const MenuProduct &product)
{
    m_chosen = product;
}

bool OrderEntry::cupShown(int i) const
{
    // i must also have a loaded cup button.
    return i >= 0 && i < m_panel.loaded(OptionsPanel::Group::Cup) && m_chosen.sellsSize(i);
}

bool OrderEntry::confirm()
{
    return writeLines(nullptr);
}

bool OrderEntry::gift(int k)
{
    const auto &gifts = m_panel.lists().gifts;
    if (k < 1 || k > static_cast<int>(gifts.size()))
        return false;
    // Copied, and its address is passed to writeLines.
    const GiftRule rule = gifts[static_cast<size_t>(k - 1)];
    return writeLines(&rule);
}

bool OrderEntry::writeLines(const GiftRule *rule)
{
    // Closed means no product was opened through touchProduct or change.
    if (m_mark == Mark::Closed)
        return false;
    const OptionSummary summary = m_panel.summarize(m_chosen, m_state.registerDate());
    // No unit price means the chosen cup size has no price. The prompt shows, the mark stays as it
    // was, and the panel stays open.
    if (!summary.unitPrice) {
        Prompter::show(QStringLiteral("没有该杯量价格,请重新选择"), QStringLiteral("提示"), Prompter::Icon::None);
        return false;
    }
    Money cupCost;
    try {
        // Read by product code, process state and cup size.
        cupCost = MenuStore::cupCost(m_db, m_chosen.code, summary.processState, summary.cupSize);
    } catch (const DbError &e) {
        report(QStringLiteral("读取商品成本失败!"), e);
        return false;
    }

    OpenTicket &ticket = m_ticket;
    const QDateTime now = Clock::instance().now();
    // A gift appends its pair even in Change mode, and the changed row is left as it was. A change
    // row that is no longer inside the ticket falls through to an append.
    if (rule) {
        const std::vector<TicketLine> pair = LinePricing::giftPair(m_chosen, summary, cupCost, *rule, now);
        ticket.beginBatch();
        for (const TicketLine &line : pair)
            ticket.append(line);
        ticket.endBatch();
    } else if (m_mark == Mark::Change && m_changeRow >= 0 && m_changeRow < ticket.size()) {
        // The new line is built on top of the old row's line.
        ticket.replace(m_changeRow,
                       LinePricing::confirmedLine(ticket.line(m_changeRow), m_chosen, summary, cupCost, now));
    } else {
        ticket.append(LinePricing::confirmedLine(TicketLine{}, m_chosen, summary, cupCost, now));
    }
    // Every successful write ends here: panel closed, change row cleared, options reset, and the
    // signal sent.
    m_mark = Mark::Closed;
    m_changeRow = -1;
    m_panel.resetToDefaults();
    emit lineWritten();
    return true;
}

// The same reset as after a write, but nothing is written and no signal is sent.
void OrderEntry::cancel()
{
    m_mark = Mark::Closed;
    m_changeRow = -1;
    m_panel.resetToDefaults();
}

bool OrderEntry::hasLines() const
{
    const OpenTicket &ticket = m_ticket;
    return !ticket.isEmpty() && ticket.current() >= 0;
}

bool OrderEntry::addQuantity(int n)
{
    if (!hasLines())
        return false;
    OpenTicket &ticket = m_ticket;
    const int row = ticket.current();
    TicketLine line = LinePricing::withQuantityAdded(ticket.line(row), Money::fromInt(n));
    // Only a decrease can remove a line. Quantity 1 with n = -1 gives 0, so the row is removed.
    // Quantity 3 with n = -1 gives 2, so the row is replaced.
    if (n < 0 && line.quantity < Money::fromInt(1))
        ticket.remove(row);
    else
        ticket.replace(row, std::move(line));
    return true;
}

bool OrderEntry::change()
{
    if (!hasLines() || m_mark != Mark::Closed)
        return false;
    const OpenTicket &ticket = m_ticket;
    const int row = ticket.current();
    const TicketLine &line = ticket.line(row);
    try {
        // Looks first in the touched category's codes, ignoring case. Then it looks in the whole
        // store by code. A store error at either step returns false without a message.
        std::optional<MenuProduct> product = productOfTouchedCategory(line.code);
        if (!product) {
            // A line of another category: its product comes from the store, never from the list shown.
            product = MenuStore::loadProduct(m_db, line.code);
            if (!product) {
                Prompter::notice(QStringLiteral("该商品已不存在,不能修改!"), Prompter::Icon::Warning);
                return false;
            }
        }
        choose(*product);
    } catch (const DbError &) {
        return false;
    }
    // Runs after the product is chosen. Recording the row lets confirm replace it instead of
    // appending.
    m_panel.matchLine(line);
    m_mark = Mark::Change;
    m_changeRow = row;
    return true;
}

bool OrderEntry::openDiscounts()
{
    if (!hasLines())
        return false;
    try {
        // Reread on each open. On failure, the previous list and its keys stay.
        m_discounts = MenuStore::loadDiscounts(m_db);
    } catch (const DbError &e) {
        report(QStringLiteral("读取折扣失败!"), e);
        return false;
    }
    return true;
}

bool OrderEntry::applyDiscount(int k)
{
    // k starts from 1 and indexes the list read by openDiscounts.
    if (k < 1 || k > static_cast<int>(m_discounts.size()) || !hasLines())
        return false;
    const Discount &d = m_discounts[static_cast<size_t>(k - 1)];
    OpenTicket &ticket = m_ticket;
    // Only the first two discount keys may cover the whole ticket; the others always take one line.
    if (k <= 2 && d.flag == QStringLiteral("全场")) {
        ticket.beginBatch();
        for (int row = 0; row < ticket.size(); ++row)
            ticket.replace(row, LinePricing::discounted(ticket.line(row), d.rate));
        // After a whole-ticket discount, the last row becomes the selected line.
        ticket.setCurrent(ticket.size() - 1);
        ticket.endBatch();
    } else {
        // hasLines guarantees that current is a valid row.
        const int row = ticket.current();
        ticket.replace(row, LinePricing::discounted(ticket.line(row), d.rate));
    }
    return true;
}
