#include "OrderEntry.h"

#include "LinePricing.h"
#include "OpenTicket.h"
#include "store/Clock.h"
#include "store/Prompter.h"
#include "store/RegisterState.h"
#include "store/SqlStatement.h"

namespace {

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
    m_categoryPages.reset(static_cast<int>(m_categories.size()));
    return true;
}

bool OrderEntry::touchCategory(int k)
{
    m_lastCategory = k;
    const int row = m_categoryPages.rowOf(k);
    if (row < 0)
        return false;
    try {
        m_products = MenuStore::loadProducts(m_db, m_categories.at(static_cast<size_t>(row)).code);
    } catch (const DbError &) {
        return false; // the grid keeps what it showed
    }
    m_productByCode.clear();
    m_productByCode.reserve(static_cast<qsizetype>(m_products.size()));
    for (int i = static_cast<int>(m_products.size()) - 1; i >= 0; --i)
        m_productByCode.insert(m_products[static_cast<size_t>(i)].code.toLower(), i);
    m_productPages.reset(static_cast<int>(m_products.size()));
    return true;
}

bool OrderEntry::touchProduct(int k)
{
    m_lastProduct = k;
    const int row = m_productPages.rowOf(k);
    if (row < 0 || m_mark != Mark::Closed)
        return false;
    choose(m_products.at(static_cast<size_t>(row)));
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
    const GiftRule rule = gifts[static_cast<size_t>(k - 1)];
    return writeLines(&rule);
}

bool OrderEntry::writeLines(const GiftRule *rule)
{
    if (m_mark == Mark::Closed)
        return false;
    const OptionSummary summary = m_panel.summarize(m_chosen, m_state.registerDate());
    if (!summary.unitPrice) {
        Prompter::show(QStringLiteral("没有该杯量价格,请重新选择"), QStringLiteral("提示"), Prompter::Icon::None);
        return false;
    }
    Money cupCost;
    try {
        cupCost = MenuStore::cupCost(m_db, m_chosen.code, summary.processState, summary.cupSize);
    } catch (const DbError &e) {
        report(QStringLiteral("读取商品成本失败!"), e);
        return false;
    }

    OpenTicket &ticket = m_ticket;
    const QDateTime now = Clock::instance().now();
    if (rule) {
        const std::vector<TicketLine> pair = LinePricing::giftPair(m_chosen, summary, cupCost, *rule, now);
        ticket.beginBatch();
        for (const TicketLine &line : pair)
            ticket.append(line);
        ticket.endBatch();
    } else if (m_mark == Mark::Change && m_changeRow >= 0 && m_changeRow < ticket.size()) {
        ticket.replace(m_changeRow,
                       LinePricing::confirmedLine(ticket.line(m_changeRow), m_chosen, summary, cupCost, now));
    } else {
        ticket.append(LinePricing::confirmedLine(TicketLine{}, m_chosen, summary, cupCost, now));
    }
    m_mark = Mark::Closed;
    m_changeRow = -1;
    m_panel.resetToDefaults();
    emit lineWritten();
    return true;
}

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
    if (auto it = m_productByCode.constFind(line.code.toLower()); it != m_productByCode.constEnd()) {
        choose(m_products.at(static_cast<size_t>(*it)));
    } else {
        // A line of another category: its product comes from the store, never from the list shown.
        std::optional<MenuProduct> product;
        try {
            product = MenuStore::loadProduct(m_db, line.code);
        } catch (const DbError &) {
            return false;
        }
        if (!product) {
            Prompter::notice(QStringLiteral("该商品已不存在,不能修改!"), Prompter::Icon::Warning);
            return false;
        }
        choose(*product);
    }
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
        m_discounts = MenuStore::loadDiscounts(m_db);
    } catch (const DbError &e) {
        report(QStringLiteral("读取折扣失败!"), e);
        return false;
    }
    return true;
}

bool OrderEntry::applyDiscount(int k)
{
    if (k < 1 || k > static_cast<int>(m_discounts.size()) || !hasLines())
        return false;
    const Discount &d = m_discounts[static_cast<size_t>(k - 1)];
    OpenTicket &ticket = m_ticket;
    // Only the first two discount keys may cover the whole ticket; the others always take one line.
    if (k <= 2 && d.flag == QStringLiteral("全场")) {
        ticket.beginBatch();
        for (int row = 0; row < ticket.size(); ++row)
            ticket.replace(row, LinePricing::discounted(ticket.line(row), d.rate));
        ticket.setCurrent(ticket.size() - 1);
        ticket.endBatch();
    } else {
        const int row = ticket.current();
        ticket.replace(row, LinePricing::discounted(ticket.line(row), d.rate));
    }
    return true;
}
