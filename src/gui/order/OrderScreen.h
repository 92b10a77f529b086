#pragma once

#include <QObject>
#include <QSqlDatabase>
#include <vector>

class OptionsPanelView;
class OrderEntry;
class OpenTicket;
class OrderKey;
class QAbstractButton;
class QGroupBox;
class QWidget;
class RegisterState;

// Order entry on screen: fills the order area with the category and product grids and the line
// keys, and lays the options, quantity and discount panels over it. The widgets only show the
// state of OrderEntry and call it.
class OrderScreen final : public QObject
{
    Q_OBJECT
public:
    OrderScreen(RegisterState &state, OpenTicket &ticket, QSqlDatabase db, QWidget *toolbar,
                QAbstractButton *orderKey, QAbstractButton *discountKey, QWidget *ticketArea, QWidget *orderArea,
                QWidget *overlayHost);
    ~OrderScreen() override;

    OrderEntry &entry() { return *m_entry; }
    // 结帐, under the line keys; the checkout opens its payment panel from it.
    QAbstractButton *checkoutKey() const { return m_checkoutKey; }

    // Width of the order area, which every overlay of order entry covers.
    static constexpr int kAreaWidth = 713;

private:
    void buildGrids();
    void buildLineKeys();
    void buildQuantityPanel();
    void buildDiscountPanel();
    QRect overOrderArea(QSize size) const;
    void placeOver(QWidget *overlay, int top) const;

    void takeOrder();
    void fillCategories();
    void fillProducts();
    void openOptions(bool newLine);
    void optionsClosed();
    void addQuantity(int n);
    void openQuantityPanel();
    void closeQuantityPanel();
    void openDiscounts();
    void closeDiscounts();

    OrderEntry *m_entry;
    QWidget *m_toolbar;
    QWidget *m_ticketArea;
    QWidget *m_orderArea;
    QWidget *m_overlayHost;
    std::vector<OrderKey *> m_categoryKeys;
    std::vector<OrderKey *> m_productKeys;
    OptionsPanelView *m_options = nullptr;
    QAbstractButton *m_checkoutKey = nullptr;
    QGroupBox *m_quantityPanel = nullptr;
    QGroupBox *m_discountPanel = nullptr;
    std::vector<OrderKey *> m_discountKeys;
};
