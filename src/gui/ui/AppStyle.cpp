#include "AppStyle.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>

namespace AppStyle {

void apply(QApplication &app)
{
    // Name a Simplified Chinese family: with only Noto installed Qt would otherwise pick Japanese glyphs.
    const QStringList preferred{QStringLiteral("WenQuanYi Zen Hei"), QStringLiteral("Noto Sans CJK SC"),
                                QStringLiteral("Noto Sans SC")};
    const QStringList families = QFontDatabase::families();
    QFont font = app.font();
    for (const QString &family : preferred) {
        if (families.contains(family)) {
            font.setFamily(family);
            break;
        }
    }
    font.setPixelSize(14);
    app.setFont(font);
}

} // namespace AppStyle
