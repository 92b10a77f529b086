#pragma once

#include "MenuProduct.h"
#include "OptionLists.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// A row of tl_001 as the category grid reads it.
struct MenuCategory
{
    QString code;       // 类别代码
    QString groupCode;  // 大类代码
    QString groupName;  // 大类名称: the button caption
};

// What order entry reads from the local store. Every failure throws DbError.
namespace MenuStore {

// The seven lists, in the order cup sizes, additions, ice, sugar, temperatures, gifts, instructions.
OptionLists loadOptionLists(const QSqlDatabase &db);
std::vector<MenuCategory> loadCategories(const QSqlDatabase &db);
// The drinks of one category by product code: `limit` of them (all when negative) from row `offset`.
std::vector<MenuProduct> loadProducts(const QSqlDatabase &db, const QString &categoryCode, int offset = 0,
                                      int limit = -1);
// The product codes of one category in the order loadProducts gives them.
QStringList loadProductCodes(const QSqlDatabase &db, const QString &categoryCode);
std::optional<MenuProduct> loadProduct(const QSqlDatabase &db, const QString &code);
// The first drink of the category with exactly this code.
std::optional<MenuProduct> loadProduct(const QSqlDatabase &db, const QString &categoryCode, const QString &code);
// Cost of one cup of the size in the processing state; 0 without a row or with a null cost.
Money cupCost(const QSqlDatabase &db, const QString &code, const QString &processState, int size);
std::vector<Discount> loadDiscounts(const QSqlDatabase &db);

} // namespace MenuStore
