/*
 * Builds order entry once. The order area gets a category grid, a product grid and a row of line
 * keys; the options, quantity and discount overlays go on the overlay host. Every key calls
 * OrderEntry, and when that returns true the screen repaints from the entry's state. Overlays are
 * placed and shown when opened and disable the areas beneath them until they close. The 结帐 key is
 * left unconnected and handed out through checkoutKey().
 */
#include "OrderScreen.h"

#include "OptionsPanelView.h"
#include "order/OrderEntry.h"
#include "OrderKey.h"
#include "store/Clock.h"

#include <QAbstractButton>
#include <QFont>
#include <QGroupBox>
#include <functional>

namespace {

const QColor kCategory(255, 255, 0);
const QColor kProduct(212, 228, 252);
const QColor kPromoted(255, 0, 0);
constexpr int kKeyWidth = 127;
constexpr int kKeyHeight = 41;
constexpr int kGap = 2;
// Five rows and four gaps give 5·41+4·2=213 pixels.
constexpr int kGridHeight = 5 * kKeyHeight + 4 * kGap;

// One 5×5 grid of keys named prefix1..prefix25 with its two tall paging keys on the right.
QWidget *grid(QWidget *parent, const QString &name, const char *prefix, int top, const QColor &color,
              std::vector<OrderKey *> &keys, const QString &upName, const QString &downName, OrderKey **up,
              OrderKey **down)
{
    auto *panel = new QWidget(parent);
    panel->setObjectName(name);
    panel->setGeometry(0, top, OrderScreen::kAreaWidth, kGridHeight);
    for (int k = 1; k <= 25; ++k) {
        auto *key = new OrderKey(QString::fromLatin1(prefix) + QString::number(k), QString(), panel);
        // Stores the 1-based key number as the "tag" property.
        key->setProperty("tag", k);
        // Keys fill row by row. For example, k=7 gives column 1 at x=129 and row 1 at y=43.
        key->setGeometry(((k - 1) % 5) * (kKeyWidth + kGap), ((k - 1) / 5) * (kKeyHeight + kGap), kKeyWidth,
                         kKeyHeight);
        key->setFill(color);
        key->hide();
        keys.push_back(key);
    }
    // The paging keys start after five columns, at 5·129+6=651. Each is 713−651−2=60 wide and
    // 213/2−1=105 high; the down key starts at 107.
    const int x = 5 * (kKeyWidth + kGap) + 6;
    *up = new OrderKey(upName, QStringLiteral("▲"), panel);
    (*up)->setAccessibleName(QStringLiteral("上一页"));
    (*up)->setGeometry(x, 0, OrderScreen::kAreaWidth - x - 2, kGridHeight / 2 - 1);
    *down = new OrderKey(downName, QStringLiteral("▼"), panel);
    (*down)->setAccessibleName(QStringLiteral("下一页"));
    (*down)->setGeometry(x, kGridHeight / 2 + 1, OrderScreen::kAreaWidth - x - 2, kGridHeight / 2 - 1);
    return panel;
}

// Shows the rows of the shown page on keys 1..25 and hides the others.
template <typename Caption>
void fillPage(const std::vector<OrderKey *> &keys, const PageList &pages, Caption caption)
{
    // keys must hold 25 entries. rowOf(k) gives the list row for slot k, or a negative value for
    // an empty slot.
    for (int k = 1; k <= 25; ++k) {
        OrderKey *key = keys[static_cast<size_t>(k - 1)];
        const int row = pages.rowOf(k);
        // Empty slots are blanked as well as hidden, so no stale caption reappears later.
        if (row < 0) {
            key->hide();
            key->setText(QString());
            continue;
        }
        caption(key, row);
        key->show();
    }
}

} // namespace

OrderScreen::OrderScreen(RegisterState &state, OpenTicket &ticket, QSqlDatabase db, QWidget *toolbar,
                         QAbstractButton *orderKey, QAbstractButton *discountKey, QWidget *ticketArea,
                         QWidget *orderArea, QWidget *overlayHost)
    : QObject(orderArea), m_entry(new OrderEntry(state, ticket, std::move(db), this)), m_toolbar(toolbar),
      m_ticketArea(ticketArea), m_orderArea(orderArea), m_overlayHost(overlayHost)
{
    // m_entry already exists from the initializer list, and every builder and lambda uses it.
    buildGrids();
    buildLineKeys();
    // The options view is parented to the overlay host rather than the order area, so it can cover
    // the order area.
    m_options = new OptionsPanelView(*m_entry, overlayHost);
    connect(m_options, &OptionsPanelView::closed, this, &OrderScreen::optionsClosed);
    buildQuantityPanel();
    buildDiscountPanel();
    connect(orderKey, &QAbstractButton::clicked, this, &OrderScreen::takeOrder);
    connect(discountKey, &QAbstractButton::clicked, this, &OrderScreen::openDiscounts);
}

OrderScreen::~OrderScreen() = default;

QRect OrderScreen::overOrderArea(QSize size) const
{
    QPoint origin(311, 57);
    if (m_overlayHost->isAncestorOf(m_orderArea))
        origin = m_orderArea->mapTo(m_overlayHost, QPoint(0, 0));
    const int w = std::min(size.width(), OrderScreen::kAreaWidth);
    return {origin.x() + (OrderScreen::kAreaWidth - w) / 2, origin.y(), w, size.height()};
}

void OrderScreen::buildGrids()
{
    // up and down are reused for both grids. Each pair is connected before the next grid() call
    // overwrites the pointers.
    OrderKey *up = nullptr;
    OrderKey *down = nullptr;
    grid(m_orderArea, QStringLiteral("Panel4"), "dlsp", 0, kCategory, m_categoryKeys, QStringLiteral("LbSpeedButton32"),
         QStringLiteral("LbSpeedButton31"), &up, &down);
    // Paging repaints only when the entry reports that the page changed.
    connect(up, &QPushButton::clicked, this, [this] {
        if (m_entry->previousCategoryPage())
            fillCategories();
    });
    connect(down, &QPushButton::clicked, this, [this] {
        if (m_entry->nextCategoryPage())
            fillCategories();
    });
    for (int k = 1; k <= 25; ++k)
        connect(m_categoryKeys[static_cast<size_t>(k - 1)], &QPushButton::clicked, this, [this, k] {
            // An accepted category touch repaints the product grid for that category.
            if (m_entry->touchCategory(k))
                fillProducts();
        });

    // The product grid starts 213+8=221 pixels down, below the category grid.
    grid(m_orderArea, QStringLiteral("Panel5"), "slsp", kGridHeight + 8, kProduct, m_productKeys,
         QStringLiteral("LbSpeedButton33"), QStringLiteral("LbSpeedButton34"), &up, &down);
    connect(up, &QPushButton::clicked, this, [this] {
        if (m_entry->previousProductPage())
            fillProducts();
    });
    connect(down, &QPushButton::clicked, this, [this] {
        if (m_entry->nextProductPage())
            fillProducts();
    });
    for (int k = 1; k <= 25; ++k)
        connect(m_productKeys[static_cast<size_t>(k - 1)], &QPushButton::clicked, this, [this, k] {
            // An accepted product touch opens the options for a new line, with the gift row shown.
            if (m_entry->touchProduct(k))
                openOptions(true);
        });
}

void OrderScreen::buildLineKeys()
{
    auto *panel = new QWidget(m_orderArea);
    panel->setObjectName(QStringLiteral("Panel15"));
    // The line keys sit below both grids, at 2·213+20=446.
    panel->setGeometry(0, 2 * kGridHeight + 20, OrderScreen::kAreaWidth, 80);
    struct Key
    {
        const char *name;
        const char *caption;
        std::function<void()> press; // empty for 结帐, which the checkout connects to
    };
    const Key keys[] = {
        {"LbSpeedButton27", "+", [this] { m_entry->addQuantity(1); }},
        {"LbSpeedButton28", "-", [this] { m_entry->addQuantity(-1); }},
        {"LbSpeedButton29", "QTY", [this] { openQuantityPanel(); }},
        {"LbSpeedButton42", "修改",
         [this] {
             // 修改 opens the options without the gift row, and only when change() accepts.
             if (m_entry->change())
                 openOptions(false);
         }},
        {"LbSpeedButton30", "结帐", {}}};
    // Keys 136 wide with a gap of 8 sit at x 0, 144, 288, 432 and 576. The last ends at 712,
    // inside the 713-pixel area.
    int x = 0;
    for (const Key &k : keys) {
        auto *key = new OrderKey(QString::fromLatin1(k.name), QString::fromUtf8(k.caption), panel);
        key->setGeometry(x, 0, 136, 72);
        QFont font = key->font();
        font.setPixelSize(24); // "+" and "-" must read at arm's length
        font.setBold(true);
        key->setFont(font);
        x += 136 + 8;
        // A key without an action is kept as the checkout key instead of being connected.
        if (k.press)
            connect(key, &QPushButton::clicked, this, k.press);
        else
            m_checkoutKey = key;
    }
}

void OrderScreen::buildQuantityPanel()
{
    m_quantityPanel = new QGroupBox(m_overlayHost);
    m_quantityPanel->setObjectName(QStringLiteral("GroupBox5"));
    m_quantityPanel->setAutoFillBackground(true);
    m_quantityPanel->resize(360, 200);
    // Three keys go in each row: 10, 6 and 5 on top, then 4 and 3. Cancel takes the third slot of
    // the second row.
    const int numbers[] = {10, 6, 5, 4, 3};
    for (int i = 0; i < 5; ++i) {
        auto *key = new OrderKey(QStringLiteral("SpeedButton%1").arg(51 + i), QString::number(numbers[i]),
                                 m_quantityPanel);
        key->setGeometry(12 + (i % 3) * 114, 16 + (i / 3) * 84, 108, 76);
        const int n = numbers[i];
        connect(key, &QPushButton::clicked, this, [this, n] {
            // The panel closes straight after the amount is passed to the entry.
            m_entry->addQuantity(n);
            closeQuantityPanel();
        });
    }
    auto *cancel = new OrderKey(QStringLiteral("LbSpeedButton44"), QStringLiteral("取消"), m_quantityPanel);
    cancel->setGeometry(12 + 2 * 114, 16 + 84, 108, 76);
    connect(cancel, &QPushButton::clicked, this, &OrderScreen::closeQuantityPanel);
    m_quantityPanel->hide();
}

void OrderScreen::buildDiscountPanel()
{
    m_discountPanel = new QGroupBox(m_overlayHost);
    m_discountPanel->setObjectName(QStringLiteral("GroupBox9"));
    m_discountPanel->setAutoFillBackground(true);
    m_discountPanel->resize(384, 320);
    for (int k = 1; k <= 10; ++k) {
        auto *key = new OrderKey(QStringLiteral("dzsp%1").arg(k), QString(), m_discountPanel);
        // Keys fill column by column. Keys 1–5 are on the left and 6–10 on the right; k=7 lands at
        // x=197, y=61.
        key->setGeometry(10 + ((k - 1) / 5) * (177 + 10), 16 + ((k - 1) % 5) * 45, 177, 41);
        key->hide();
        connect(key, &QPushButton::clicked, this, [this, k] {
            m_entry->applyDiscount(k);
            closeDiscounts();
        });
        m_discountKeys.push_back(key);
    }
    auto *cancel = new OrderKey(QStringLiteral("LbSpeedButton43"), QStringLiteral("取消"), m_discountPanel);
    // Cancel sits under the right column at y=16+225+8=249.
    cancel->setGeometry(10 + 187, 16 + 5 * 45 + 8, 177, 56);
    connect(cancel, &QPushButton::clicked, this, &OrderScreen::closeDiscounts);
    m_discountPanel->hide();
}

void OrderScreen::takeOrder()
{
    // If the entry refuses, nothing is repainted.
    if (!m_entry->takeOrder())
        return;
    // Loads the option captions and the first category page. The product keys are cleared until a
    // category is touched.
    m_options->refillLists();
    fillCategories();
    for (OrderKey *key : m_productKeys) {
        key->hide();
        key->setText(QString());
    }
}

void OrderScreen::fillCategories()
{
    const auto &categories = m_entry->categories();
    fillPage(m_categoryKeys, m_entry->categoryPages(), [&](OrderKey *key, int row) {
        key->setText(categories[static_cast<size_t>(row)].groupName);
    });
}

void OrderScreen::fillProducts()
{
    const auto &shown = m_entry->shownProducts();
    const PageList &pages = m_entry->productPages();
    // shownProducts starts at the first row of the shown page, so subtracting first turns the
    // absolute row from pages into an index into it.
    const int first = (pages.page() - 1) * PageList::kPageSize;
    // Today is read once, so every key on the page is judged by the same date.
    const QDate today = Clock::instance().today();
    fillPage(m_productKeys, pages, [&](OrderKey *key, int row) {
        const MenuProduct &p = shown[static_cast<size_t>(row - first)];
        key->setText(p.name);
        // The fill is always set, so a key that was red for another product goes back to the
        // product colour.
        key->setFill(p.highlightedOn(today) ? kPromoted : kProduct);
    });
}

// Overlays are placed when they open: only then has the window laid out the order area.
void OrderScreen::placeOver(QWidget *overlay, int top) const
{
    const QRect area = overOrderArea(overlay->size());
    overlay->move(area.x(), area.y() + top);
}

void OrderScreen::openOptions(bool newLine)
{
    // Resize before placing, because placement centres the overlay by its size.
    m_options->resize(OrderScreen::kAreaWidth, 688);
    placeOver(m_options, 0);
    m_options->open(newLine);
    // The toolbar, ticket area and order area stay disabled until optionsClosed runs on the
    // panel's closed signal.
    m_toolbar->setEnabled(false);
    m_ticketArea->setEnabled(false);
    m_orderArea->setEnabled(false);
}

void OrderScreen::optionsClosed()
{
    m_ticketArea->setEnabled(true);
    m_orderArea->setEnabled(true);
    m_toolbar->setEnabled(true);
}

void OrderScreen::openQuantityPanel()
{
    // With no lines on the ticket, the panel does not open.
    if (!m_entry->hasLines())
        return;
    // 200 pixels below the order area's top. The toolbar stays enabled here, unlike the other
    // overlays.
    placeOver(m_quantityPanel, 200);
    m_quantityPanel->show();
    m_quantityPanel->raise();
    m_ticketArea->setEnabled(false);
    m_orderArea->setEnabled(false);
}

void OrderScreen::closeQuantityPanel()
{
    m_quantityPanel->hide();
    m_ticketArea->setEnabled(true);
    m_orderArea->setEnabled(true);
}

void OrderScreen::openDiscounts()
{
    if (!m_entry->openDiscounts())
        return;
    const auto &discounts = m_entry->discounts();
    // As with gifts, discounts past the key count get no key, and keys past the list are hidden.
    for (size_t k = 0; k < m_discountKeys.size(); ++k) {
        m_discountKeys[k]->setText(k < discounts.size() ? discounts[k].name : QString());
        m_discountKeys[k]->setVisible(k < discounts.size());
    }
    placeOver(m_discountPanel, 100);
    m_discountPanel->show();
    m_discountPanel->raise();
    // The ticket area stays enabled while discounts are open.
    m_toolbar->setEnabled(false);
    m_orderArea->setEnabled(false);
}

void OrderScreen::closeDiscounts()
{
    m_discountPanel->hide();
    m_toolbar->setEnabled(true);
    m_orderArea->setEnabled(true);
}
