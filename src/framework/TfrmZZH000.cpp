/*
 * Builds the base modal dialog: a main panel above a fixed-height button row holding OK and Close,
 * plus an optional search panel and status bar that callers add to the same vertical layout. OK
 * and Close end the dialog with Accepted or Rejected while setting a flag that lets closeEvent
 * accept. Esc and the close box run the Close handler instead, and m_buttonsOnly switches both
 * off. F10, F12 and F1 are added at construction, and input fields get entry and exit colouring at
 * the first show.
 */
#include "framework/TfrmZZH000.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QShowEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

static QFrame *makePanel(QWidget *parent, const QString &name)
{
    auto panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setFrameShape(QFrame::NoFrame);
    return panel;
}

TfrmZZH000::TfrmZZH000(const QString &name, QWidget *parent)
    : QDialog(parent)
    , panMain(makePanel(this, QStringLiteral("panMain")))
    , panButtons(makePanel(this, QStringLiteral("panButtons")))
    , bbtOK(MakeButton(panButtons, QStringLiteral("bbtOK"), QStringLiteral("확인(F10)")))
    , bbtClose(MakeButton(panButtons, QStringLiteral("bbtClose"), QStringLiteral("종료(F12)")))
    , popHotkey(new QMenu(this))
{
    setObjectName(name);
    popHotkey->setObjectName(QStringLiteral("popHotkey"));
    QFont font;
    // A family list, so the next family is used when the first is not installed. Child widgets
    // inherit the font.
    font.setFamilies({QStringLiteral("굴림"), QStringLiteral("Gulim"),
                      QStringLiteral("NanumGothic")});
    font.setPixelSize(12);
    setFont(font);
    // Removes the title-bar help button.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    resize(414, 149);
    setModal(true);
    m_watcher = new FieldFocusWatcher([this](QWidget *w) { edtEnter(w); },
                                      [this](QWidget *w) { edtExit(w); }, this);
    m_watcher->setKeyHandler([this](QWidget *w, QKeyEvent *e) { return edtKeyDown(w, e); });

    m_formLayout = new QVBoxLayout(this);
    m_formLayout->setContentsMargins(0, 0, 0, 0);
    m_formLayout->setSpacing(0);
    // panMain takes all spare height. The search panel is later inserted at index 0 and the status
    // bar is appended below the buttons.
    m_formLayout->addWidget(panMain, 1);
    m_formLayout->addWidget(panButtons);

    // The height holds the 3-pixel separator line and a button row with 4-pixel margins.
    panButtons->setFixedHeight(40);
    auto buttonsLayout = new QVBoxLayout(panButtons);
    buttonsLayout->setContentsMargins(0, 0, 0, 0);
    buttonsLayout->setSpacing(0);
    auto line = new QFrame(panButtons);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setFixedHeight(3);
    buttonsLayout->addWidget(line);
    m_buttonRow = new QHBoxLayout;
    m_buttonRow->setContentsMargins(4, 4, 4, 4);
    m_buttonRow->setSpacing(4);
    // The leading stretch pushes OK and Close to the right. addLeftButton inserts before it.
    m_buttonRow->addStretch(1);
    m_buttonRow->addWidget(bbtOK);
    m_buttonRow->addWidget(bbtClose);
    buttonsLayout->addLayout(m_buttonRow, 1);

    // edtKeyDown here consumes nothing, so QDialog can press this default button on Enter.
    bbtOK->setDefault(true);
    ConnectClick(bbtOK, [this] { bbtOKClick(); });
    ConnectClick(bbtClose, [this] { bbtCloseClick(); });
    addHotkey(Qt::Key_F10, QStringLiteral("확인"), [this] { bbtOKClick(); });
    addHotkey(Qt::Key_F12, QStringLiteral("종료"), [this] { bbtCloseClick(); });
    addHotkey(Qt::Key_F1, QStringLiteral("도움"), [this] {
        PressFieldButton(QApplication::focusWidget(), this);
    });
}

TfrmZZH000::~TfrmZZH000()
{
    // The derived parts are gone: no handler may run while the widgets are taken down
    // (closing the window moves the focus, which would call edtExit).
    DetachHandlers(this);
}

void TfrmZZH000::beginHandler(QWidget *button)
{
    // Clears the old message, then calls Abort() when the button is hidden or disabled, so a
    // function key cannot run that button's handler.
    SetStatusMessage(QString());
    if (!IsButtonUsable(button))
        Abort();
}

void TfrmZZH000::bbtOKClick()
{
    beginHandler(bbtOK);
    // The flag tells closeEvent that this close comes from a button, so it accepts instead of
    // running the Close handler again.
    m_closingByButton = true;
    done(QDialog::Accepted);
    m_closingByButton = false;
}

void TfrmZZH000::bbtCloseClick()
{
    beginHandler(bbtClose);
    m_closingByButton = true;
    done(QDialog::Rejected);
    m_closingByButton = false;
}

void TfrmZZH000::reject()
{
    // Esc and the window's close box: the Close button's handler.
    if (m_buttonsOnly)
        return;
    // RunHandler contains an Abort() raised inside the Close handler.
    RunHandler([this] { bbtCloseClick(); });
}

void TfrmZZH000::closeEvent(QCloseEvent *event)
{
    // An already hidden dialog, or one closing through a button, closes at once.
    if (m_closingByButton || !isVisible()) {
        event->accept();
        return;
    }
    if (m_buttonsOnly) {
        event->ignore();
        return;
    }
    // The window's close box: the Close button's handler.
    RunHandler([this] { bbtCloseClick(); });
    // The handler may have stopped before hiding the dialog; the close is accepted only if it did
    // hide.
    if (isVisible())
        event->ignore();
    else
        event->accept();
}

void TfrmZZH000::attachField(QWidget *field)
{
    m_watcher->watch(field);
}

void TfrmZZH000::attachFields(QWidget *container)
{
    for (QWidget *w : InputFieldsOf(container))
        attachField(w);
}

void TfrmZZH000::edtEnter(QWidget *field)
{
    ColorEnteredField(field);
}

void TfrmZZH000::edtExit(QWidget *field)
{
    ColorExitedField(field);
}

bool TfrmZZH000::edtKeyDown(QWidget *, QKeyEvent *)
{
    // No key is consumed here, unlike the frame, so Enter reaches the dialog.
    return false;
}

void TfrmZZH000::showEvent(QShowEvent *event)
{
    if (!m_fieldsAttached) {
        m_fieldsAttached = true;
        attachFields(this);
    }
    QDialog::showEvent(event);
}

QAction *TfrmZZH000::addHotkey(const QKeySequence &key, const QString &text,
                               const std::function<void()> &handler)
{
    // WindowShortcut makes the key work anywhere in the dialog window.
    return AddHotkey(this, popHotkey, key, text, handler, Qt::WindowShortcut);
}

void TfrmZZH000::addButton(QAbstractButton *button, QAbstractButton *before)
{
    InsertRowButton(panButtons, m_buttonRow, button, before, bbtOK);
}

void TfrmZZH000::addLeftButton(QAbstractButton *button)
{
    button->setParent(panButtons);
    // m_leftButtons counts the buttons inserted so far. The first goes to index 0, before the
    // stretch, and the next to index 1, so left buttons keep the order they were added in.
    m_buttonRow->insertWidget(m_leftButtons++, button);
}

void TfrmZZH000::SetStatusMessage(const QString &text)
{
    // Panel 1 is the message panel. Without a status bar of at least two panels nothing happens,
    // and the same text is not set again.
    if (m_panels.size() < 2 || m_panels[1]->text() == text)
        return;
    m_panels[1]->setText(text);
    // repaint() draws the message at once, even while a long handler keeps the event loop busy.
    stbMessage->repaint();
}

QString TfrmZZH000::statusMessage() const
{
    return m_panels.size() > 1 ? m_panels[1]->text() : QString();
}

QString TfrmZZH000::statusPanelText(int panel) const
{
    // An index outside the panels gives an empty string.
    return panel >= 0 && panel < m_panels.size() ? m_panels[panel]->text() : QString();
}

void TfrmZZH000::createStatusBar(int panels)
{
    stbMessage = new QStatusBar(this);
    stbMessage->setObjectName(QStringLiteral("stbMessage"));
    stbMessage->setSizeGripEnabled(false);
    for (int i = 0; i < panels; ++i) {
        auto label = new QLabel(stbMessage);
        label->setObjectName(QStringLiteral("stbMessagePanel%1").arg(i));
        if (i == 0)
            label->setAlignment(Qt::AlignCenter);
        // Panel 0 is centred and sized to its text; panel 1 stretches over the remaining width.
        stbMessage->addWidget(label, i == 1 ? 1 : 0);
        m_panels.append(label);
    }
    // Appended last, so the status bar sits below the button row.
    m_formLayout->addWidget(stbMessage);
}

QFrame *TfrmZZH000::createSearchPanel()
{
    auto panel = makePanel(this, QStringLiteral("panSearch"));
    panel->setFixedHeight(40);
    panel->setFrameShape(QFrame::StyledPanel);
    auto layout = new QHBoxLayout(panel);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(6);
    layout->addStretch(1);
    // After the stretch, so the search button stays at the right edge.
    layout->addWidget(
        MakeButton(panel, QStringLiteral("bbtSearch"), QStringLiteral("조회(F3)"), true));
    // Inserted at index 0, so the search panel sits above panMain.
    m_formLayout->insertWidget(0, panel);
    return panel;
}

void TfrmZZH000::addToSearchPanel(QFrame *panel, QWidget *widget, int stretch)
{
    auto layout = qobject_cast<QHBoxLayout *>(panel->layout());
    widget->setParent(panel);
    // count() - 2 inserts before the stretch and the search button. Example: the first widget goes
    // to 0, the next to 1, so added widgets run left to right. The panel must come from
    // createSearchPanel, whose layout is a QHBoxLayout.
    layout->insertWidget(layout->count() - 2, widget, stretch);
}
