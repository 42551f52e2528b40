/*
 * Builds an embeddable frame with two read-only tender edits, cash and card, each paired with a
 * speed button in a form. Below them sits a stacked widget holding a cash detail page and a card
 * detail page. Button clicks go through connectClick to sbtCashClick or sbtCardClick, which switch
 * the stack to a page by object name and focus its amount edit. F5 clicks the card button through
 * clickControl, so it takes the same path as a mouse click. The card handler counts every click
 * and checks cardRefused before switching.
 */
#include "ExampleFrames.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

// Object names matter here because showDetailPanel picks stack pages by name, such as
// "panCashDetail".
template<typename T>
static T *named(QWidget *parent, const QString &name)
{
    auto w = new T(parent);
    w->setObjectName(name);
    return w;
}

TfamZXF900::TfamZXF900(QWidget *parent)
    : TfrmZZF000(QStringLiteral("famZXF900"), parent)
{
    auto layout = new QVBoxLayout(this);
    auto rows = new QFormLayout;
    layout->addLayout(rows);
    edtCash = named<QLineEdit>(this, QStringLiteral("edtCash"));
    edtCash->setReadOnly(true);
    sbtCash = MakeSpeedButton(this, QStringLiteral("sbtCash"), QStringLiteral("…"),
                              QStringLiteral("현금"));
    edtCard = named<QLineEdit>(this, QStringLiteral("edtCard"));
    edtCard->setReadOnly(true);
    sbtCard = MakeSpeedButton(this, QStringLiteral("sbtCard"), QStringLiteral("…"),
                              QStringLiteral("신용카드"));
    for (auto [edit, button] : {std::pair{edtCash, sbtCash}, std::pair{edtCard, sbtCard}}) {
        auto row = new QHBoxLayout;
        row->addWidget(edit);
        row->addWidget(button);
        // The row label is read back from the button's tooltip, so it shows whatever text
        // MakeSpeedButton stored there.
        rows->addRow(button->toolTip(), row);
    }

    stkDetail = named<QStackedWidget>(this, QStringLiteral("stkDetail"));
    layout->addWidget(stkDetail);
    auto cash = named<QWidget>(stkDetail, QStringLiteral("panCashDetail"));
    auto cashForm = new QFormLayout(cash);
    edtCashAmt = named<QLineEdit>(cash, QStringLiteral("edtCashAmt"));
    edtCashNote = named<QLineEdit>(cash, QStringLiteral("edtCashNote"));
    cashForm->addRow(QStringLiteral("금액"), edtCashAmt);
    cashForm->addRow(QStringLiteral("비고"), edtCashNote);
    auto card = named<QWidget>(stkDetail, QStringLiteral("panCardDetail"));
    auto cardForm = new QFormLayout(card);
    edtCardAmt = named<QLineEdit>(card, QStringLiteral("edtCardAmt"));
    cardForm->addRow(QStringLiteral("금액"), edtCardAmt);
    // Cash is added first, so it is page 0 and card is page 1. The page object names must match
    // the strings used in the click handlers.
    stkDetail->addWidget(cash);
    stkDetail->addWidget(card);

    connectClick(sbtCash, [this] { sbtCashClick(); });
    connectClick(sbtCard, [this] { sbtCardClick(); });
    addHotkey(Qt::Key_F5, QStringLiteral("신용카드"), [this] { clickControl(sbtCard); });
}

void TfamZXF900::sbtCashClick()
{
    showDetailPanel(stkDetail, QStringLiteral("panCashDetail"));
    edtCashAmt->setFocus();
}

void TfamZXF900::sbtCardClick()
{
    // The count goes up before the refusal check, so refused clicks are counted too. When
    // cardRefused is set, Abort() comes before the panel switch and the focus change.
    ++cardClicks;
    if (cardRefused)
        Abort();
    showDetailPanel(stkDetail, QStringLiteral("panCardDetail"));
    edtCardAmt->setFocus();
}
