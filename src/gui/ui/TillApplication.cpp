/*
 * Every event passes through notify(). A DbError is shown with its own text under a database
 * heading, and any other std::exception with its what() text; the event then counts as unhandled.
 */
#include "TillApplication.h"

#include "store/Prompter.h"
#include "store/SqlStatement.h"

#include <exception>

TillApplication::TillApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool TillApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const DbError &error) {
        Prompter::notice(QStringLiteral("数据库操作失败,本次操作未完成!\r\n") + error.text(), Prompter::Icon::Information);
    } catch (const std::exception &error) {
        Prompter::notice(QStringLiteral("操作失败,本次操作未完成!\r\n") + QString::fromLocal8Bit(error.what()),
                         Prompter::Icon::Information);
    }
    return false;
}
