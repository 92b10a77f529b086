#pragma once

#include "MenuProduct.h"
#include "MenuStore.h"
#include "OptionsPanel.h"
#include "PageList.h"

#include <QHash>
#include <QObject>
#include <QSqlDatabase>
#include <optional>
#include <vector>

class OpenTicket;
class RegisterState;

// Taking an order: the category and product pages, the options panel, writing lines into the
// open ticket, changing them and discounting them. The screen shows this state and calls these
// operations; each returns whether it went through, so the screen knows what to open or close.
class OrderEntry final : public QObject
{
    Q_OBJECT
public:
    enum class Mark { Closed = 0, NewLine = 1, Change = 2 };

    OrderEntry(RegisterState &state, OpenTicket &ticket, QSqlDatabase db, QObject *parent = nullptr);

    // Order key: the option lists and the categories again from the local store, category page 1.
    bool takeOrder();
    const std::vector<MenuCategory> &categories() const { return m_categories; }
    const PageList &categoryPages() const { return m_categoryPages; }
    bool nextCategoryPage() { return m_categoryPages.next(); }
    bool previousCategoryPage() { return m_categoryPages.previous(); }
    // Category button k (1..25): its products, product page 1.
    bool touchCategory(int k);
    int lastCategoryButton() const { return m_lastCategory; }

    // The drinks of the product page shown: button k stands for shownProducts()[k - 1]. A touch
    // reads only this page and one row more, so productPages() knows the rows read so far.
    const std::vector<MenuProduct> &shownProducts() const { return m_shown; }
    const PageList &productPages() const { return m_productPages; }
    // Each reads its page from the store; false when there is none or the read fails.
    bool nextProductPage();
    bool previousProductPage();
    // Every drink of the touched category, read from the store when first asked for.
    const std::vector<MenuProduct> &products();
    // Product button k (1..25): the chosen product, options panel opened for a new line.
    bool touchProduct(int k);
    int lastProductButton() const { return m_lastProduct; }

    // The options panel.
    const MenuProduct &chosen() const { return m_chosen; }
    OptionsPanel &panel() { return m_panel; }
    const OptionsPanel &panel() const { return m_panel; }
    Mark mark() const { return m_mark; }
    // Cup button i (from 0) is shown only for a size the chosen product has a price for.
    bool cupShown(int i) const;
    // Confirm: writes the line (new or changed); false when refused and the panel stays open.
    bool confirm();
    // Gift button k (1..6): the sold line and the free line.
    bool gift(int k);
    void cancel();

    // Line keys on the selected line; each does nothing on an empty ticket.
    bool hasLines() const;
    bool addQuantity(int n);
    // "修改": the selected line back into the options panel.
    bool change();

    // Discounts.
    bool openDiscounts();
    const std::vector<Discount> &discounts() const { return m_discounts; }
    bool applyDiscount(int k);

signals:
    // A line or a gift pair was written: the payment panel starts a new tendered amount.
    void lineWritten();

private:
    bool writeLines(const GiftRule *rule);
    void choose(const MenuProduct &product);
    // Reads product page `page` (from 1) of the touched category and moves to it.
    bool showProductPage(int page);
    // The drink of the touched category whose code matches, case aside; empty when none does.
    std::optional<MenuProduct> productOfTouchedCategory(const QString &code);

    RegisterState &m_state;
    OpenTicket &m_ticket;
    QSqlDatabase m_db;
    std::vector<MenuCategory> m_categories;
    PageList m_categoryPages;
    std::optional<QString> m_productCategory; // 类别代码 of the touched category
    std::vector<MenuProduct> m_shown;
    PageList m_productPages;
    std::optional<std::vector<MenuProduct>> m_allProducts;
    std::optional<QHash<QString, QString>> m_codeByLowerCode; // for the change key, read on its first use
    int m_lastCategory = 0;
    int m_lastProduct = 0;
    MenuProduct m_chosen;
    OptionsPanel m_panel;
    Mark m_mark = Mark::Closed;
    int m_changeRow = -1;
    std::vector<Discount> m_discounts;
};
