#pragma once

#include <QList>
#include <QMainWindow>
#include <QString>

class CashierGroup;
class QAbstractButton;
class QLabel;
class RegisterState;
class SettingsGroup;

// The main screen's frame: toolbar, ticket area, order area, status bar and the settings and
// cashier groups laid over them. It needs no database until the data module is there.
class MainWindow final : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    QWidget *toolbar() const { return m_toolbar; }        // Panel1
    QWidget *ticketArea() const { return m_ticketArea; }  // Panel2
    QWidget *orderArea() const { return m_orderArea; }    // Panel3
    // Parent of every overlay group: overlays stay usable while the three panels are disabled.
    QWidget *overlayHost() const { return m_host; }
    QAbstractButton *toolButton(const QString &objectName) const;
    QLabel *statusPanel(int index) const { return m_panels.value(index); }
    RegisterState &state() { return *m_state; }

    // The local connection the settings and password pages use.
    void setConnection(const QString &connection);

    // True once the sign-in (or the start-up) ended the program.
    bool programEnded() const { return m_programEnded; }
    // Closes the window for good, which ends the program.
    void endProgram();

signals:
    // Once, on the first activation or right after the first show, whichever comes first.
    void signInRequested();
    void programEndRequested();

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildToolbar();
    void buildStatusBar();
    void requestSignIn();
    void showLogin();

    RegisterState *m_state;
    QWidget *m_host;
    QWidget *m_toolbar;
    QWidget *m_ticketArea;
    QWidget *m_orderArea;
    QList<QLabel *> m_panels;
    SettingsGroup *m_settings;
    CashierGroup *m_cashier;
    bool m_signInStarted = false;
    bool m_programEnded = false;
};
