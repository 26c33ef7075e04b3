#pragma once

#include "core/records/Enums.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <memory>

class SignedInUser;

// What the home screen shows: the page, its title, the bars' marks and the
// flag that sends a new book straight to its first party. It moves between
// pages on the drawer's and the bottom bar's choices and on the store's
// states, which reach it through the signed-in user.
class HomeState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int pageIndex READ pageIndex NOTIFY pageChanged)
    Q_PROPERTY(QString title READ title NOTIFY titleChanged)
    // The bottom bar's current item and whether it is drawn highlighted.
    Q_PROPERTY(int bottomBarIndex READ bottomBarIndex NOTIFY pageChanged)
    Q_PROPERTY(bool bottomBarHighlighted READ bottomBarHighlighted NOTIFY pageChanged)
    Q_PROPERTY(bool openNewPartySheet READ openNewPartySheet NOTIFY openNewPartySheetChanged)
    Q_PROPERTY(bool bookSwitchVisible READ bookSwitchVisible NOTIFY bookSwitchVisibleChanged)

public:
    explicit HomeState(QObject *parent = nullptr);
    HomeState(std::shared_ptr<SignedInUser> user, QObject *parent = nullptr);
    ~HomeState() override;

    // Sends the first-run check and starts following incoming links.
    Q_INVOKABLE void start();
    Q_INVOKABLE void openDestination(Enums::Destination destination);
    // The drawer's items, top to bottom.
    Q_INVOKABLE static Enums::Destination drawerDestination(int position);
    Q_INVOKABLE void openBottomBarItem(int position);
    // The back action: true when it moved back a page; false when the home
    // should ask whether to leave the app.
    Q_INVOKABLE bool goBack();
    Q_INVOKABLE void exitApplication();

    // The support number's setting: NILAR_SUPPORT_PHONE, else the build's.
    static QString supportPhoneNumber();

    [[nodiscard]] int pageIndex() const { return m_pageIndex; }
    [[nodiscard]] QString title() const { return m_title; }
    [[nodiscard]] int bottomBarIndex() const;
    [[nodiscard]] bool bottomBarHighlighted() const;
    [[nodiscard]] bool openNewPartySheet() const { return m_openNewPartySheet; }
    [[nodiscard]] bool bookSwitchVisible() const { return m_bookSwitchVisible; }

Q_SIGNALS:
    void pageChanged();
    void titleChanged();
    void openNewPartySheetChanged();
    void bookSwitchVisibleChanged();
    // The session ended: the home gives way to the login screen.
    void signedOut();
    void exitRequested();
    // The first run of a user without a book: the home says a book comes
    // first, over the new-book page.
    void createBookFirstDialogRequested();
    // The menu's coach mark is to be shown on the menu button.
    void menuTutorialRequested();

private:
    void showPage(int index, const QString &title);
    void showMainPage();
    [[nodiscard]] QString activeBookTitle() const;
    void setOpenNewPartySheet(bool open);
    void updateBookSwitch();

    std::shared_ptr<SignedInUser> m_user;
    int m_pageIndex = 0;
    QString m_title;
    bool m_openNewPartySheet = false;
    // Set by a new book until the store's next state has passed.
    bool m_keepNewPartyFlag = false;
    bool m_bookSwitchVisible = false;
};
