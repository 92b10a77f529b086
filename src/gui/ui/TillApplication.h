#pragma once

#include <QApplication>

// The application object of the till. An error that no handler caught is shown to the cashier
// and the till goes on, instead of ending the program with the open ticket.
class TillApplication final : public QApplication
{
public:
    TillApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;
};
