#pragma once

#include <QObject>
#include <QSqlDatabase>
#include <functional>
#include <vector>

class OptionsPanelView;
class OrderEntry;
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
    OrderScreen(RegisterState &state, std::function<QSqlDatabase()> db, QWidget *toolbar, QAbstractButton *orderKey,
                QAbstractButton *discountKey, QWidget *ticketArea, QWidget *orderArea, QWidget *overlayHost);
    ~OrderScreen() override;

    OrderEntry &entry() { return *m_entry; }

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
    QGroupBox *m_quantityPanel = nullptr;
    QGroupBox *m_discountPanel = nullptr;
    std::vector<OrderKey *> m_discountKeys;
};
