/*
 * Implements the root screen. The constructor builds the frame (main panel, button strip with
 * Close, four-panel status bar), registers F1 and F12, fills the status panels and reads the role.
 * Field colouring flows through a FieldFocusWatcher that calls the virtual edtEnter, edtExit and
 * edtKeyDown, and the first show attaches the input fields. A close passes closeEvent to
 * FormCloseQuery, which asks about pending changes, closes the registered queries, then lets a
 * window close or hands a tabbed screen to the main window. showModal runs its own event loop,
 * which an accepted closeEvent ends.
 */
#include "framework/TfrmZZI000.h"

#include "core/Globals.h"
#include "shell/MessageBoxes.h"
#include "shell/TfrmZZD000.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QEventLoop>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QShortcut>
#include <QShowEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QVBoxLayout>

db::Database &screenDb()
{
    // Before the data module exists, one static unopened database is returned, so every screen
    // built then shares it and can still construct its queries.
    if (dataModule())
        return dbsDB();
    static db::Database standIn(QStringLiteral("frameworkStandIn"));
    return standIn;
}

static QFont screenFont()
{
    QFont font;
    // The first installed family of the three is used.
    font.setFamilies({QStringLiteral("굴림"), QStringLiteral("Gulim"),
                      QStringLiteral("NanumGothic")});
    font.setPixelSize(12);
    return font;
}

static QFrame *makePanel(QWidget *parent, const QString &name)
{
    auto panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setFrameShape(QFrame::NoFrame);
    return panel;
}

TfrmZZI000::TfrmZZI000(const QString &name, QWidget *parent)
    : QWidget(parent)
    , panMain(makePanel(this, QStringLiteral("panMain")))
    , panButtons(makePanel(this, QStringLiteral("panButtons")))
    , bbtClose(MakeButton(panButtons, QStringLiteral("bbtClose"), QStringLiteral("종료(F12)")))
    , stbMessage(new QStatusBar(this))
    , popHotkey(new QMenu(this))
    , qryQuery(screenDb())
{
    setObjectName(name);
    // A screen closed as a window destroys itself; showModal switches this off while it runs.
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(screenFont());
    resize(1008, 670);
    popHotkey->setObjectName(QStringLiteral("popHotkey"));
    // qryQuery is the first of the queries FormCloseQuery closes.
    m_queries.append(&qryQuery);
    // The lambdas call the virtual handlers at run time, so overrides in derived screens apply
    // once they are constructed.
    m_watcher = new FieldFocusWatcher([this](QWidget *w) { edtEnter(w); },
                                      [this](QWidget *w) { edtExit(w); }, this);
    m_watcher->setKeyHandler([this](QWidget *w, QKeyEvent *e) { return edtKeyDown(w, e); });

    m_formLayout = new QVBoxLayout(this);
    m_formLayout->setContentsMargins(0, 0, 0, 0);
    m_formLayout->setSpacing(0);
    // panMain takes all the spare height (stretch 1); createSearchPanel later inserts its panel at
    // index 0, above it.
    m_formLayout->addWidget(panMain, 1);
    m_formLayout->addWidget(panButtons);
    m_formLayout->addWidget(stbMessage);

    // panButtons: a 3-pixel line along its top, then the button row.
    panButtons->setFixedHeight(40);
    auto buttonsLayout = new QVBoxLayout(panButtons);
    buttonsLayout->setContentsMargins(0, 0, 0, 0);
    buttonsLayout->setSpacing(0);
    auto line = new QFrame(panButtons);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setLineWidth(1);
    line->setMidLineWidth(1);
    line->setFixedHeight(3);
    buttonsLayout->addWidget(line);
    m_buttonRow = new QHBoxLayout;
    m_buttonRow->setContentsMargins(4, 4, 4, 4);
    m_buttonRow->setSpacing(4);
    // The leading stretch pushes Close to the right edge; addLeftButton inserts before the
    // stretch.
    m_buttonRow->addStretch(1);
    m_buttonRow->addWidget(bbtClose);
    buttonsLayout->addLayout(m_buttonRow, 1);
    ConnectClick(bbtClose, [this] { bbtCloseClick(); });

    // Status bar: program id, message, user, role.
    stbMessage->setObjectName(QStringLiteral("stbMessage"));
    stbMessage->setSizeGripEnabled(false);
    // Only panel 1, the message, gets stretch 1 and keeps the default alignment; the others are
    // centred and given fixed widths by FormResize.
    for (int i = 0; i < 4; ++i) {
        m_panels[i] = new QLabel(stbMessage);
        m_panels[i]->setObjectName(QStringLiteral("stbMessagePanel%1").arg(i));
        if (i != 1)
            m_panels[i]->setAlignment(Qt::AlignCenter);
        stbMessage->addWidget(m_panels[i], i == 1 ? 1 : 0);
    }

    // Hot keys every screen has: F1 presses the button named after the focused field; F12
    // closes a screen shown as a window of its own (inside a tab the main window owns F12).
    addHotkey(Qt::Key_F1, QStringLiteral("도움"), [this] {
        PressFieldButton(QApplication::focusWidget(), this);
    });
    // The action is kept so updateOwnWindowKeys can enable F12 only while the screen is a window.
    m_closeKey = addHotkey(Qt::Key_F12, QStringLiteral("종료"), [this] { bbtCloseClick(); });

    // FormCreate
    m_panels[0]->setText(programId());
    m_panels[2]->setText(QStringLiteral("사용자 : ") + EmpName);
    readRole();
    // FormResize measures the panel texts set above, so it must come after them;
    // updateOwnWindowKeys needs m_closeKey.
    FormResize();
    updateOwnWindowKeys();
}

TfrmZZI000::~TfrmZZI000()
{
    // The derived parts are gone: no handler may run while the widgets are taken down
    // (closing the window moves the focus, which would call edtExit).
    DetachHandlers(this);
}

void TfrmZZI000::readRole()
{
    // Example: for an executable named abc.exe, the file read is AppFolder + "abc.ini".
    const QString exe = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    QSettings ini(AppFolder + exe + QStringLiteral(".ini"), QSettings::IniFormat);
    // Missing keys give type 0 and an empty code and name.
    m_roleType = ini.value(QStringLiteral("Role/Type"), 0).toInt();
    m_roleCode = ini.value(QStringLiteral("Role/Code")).toString();
    m_roleName = ini.value(QStringLiteral("Role/Name")).toString();
    QString role;
    // The role panel stays empty when the name is empty or the type is not 1 to 3, and FormResize
    // then hides it.
    if (!m_roleName.isEmpty()) {
        switch (m_roleType) {
        case 1: role = QStringLiteral("사업장 - ") + m_roleName; break;
        case 2: role = QStringLiteral("팀 - ") + m_roleName; break;
        case 3: role = QStringLiteral("영업장 - ") + m_roleName; break;
        default: break;
        }
    }
    m_panels[3]->setText(role);
}

void TfrmZZI000::FormResize()
{
    const QFontMetrics metrics(m_panels[0]->font());
    // Each fixed panel is as wide as its text plus 20 pixels.
    auto widthOf = [&](int i) { return metrics.horizontalAdvance(m_panels[i]->text()) + 20; };
    m_panelWidths[0] = widthOf(0);
    m_panelWidths[2] = widthOf(2);
    m_panelWidths[3] = m_panels[3]->text().isEmpty() ? 0 : widthOf(3);
    // Example: a width of 1008 with panels of 80, 120 and 0 leaves 808 for the message; the result
    // never drops below zero.
    m_panelWidths[1] = qMax(0, width() - m_panelWidths[0] - m_panelWidths[2] - m_panelWidths[3]);
    for (int i : {0, 2, 3})
        m_panels[i]->setFixedWidth(m_panelWidths[i]);
    m_panels[3]->setVisible(m_panelWidths[3] > 0);
}

void TfrmZZI000::SetStatusMessage(const QString &text)
{
    // An unchanged text skips the immediate repaint, which is what lets a message show while a
    // handler keeps the event loop busy.
    if (m_panels[1]->text() == text)
        return;
    m_panels[1]->setText(text);
    stbMessage->repaint();
}

QString TfrmZZI000::statusMessage() const
{
    return m_panels[1]->text();
}

QString TfrmZZI000::statusPanelText(int panel) const
{
    // A panel number outside 0 to 3 gives an empty text here, and width 0 in statusPanelWidth.
    return panel >= 0 && panel < 4 ? m_panels[panel]->text() : QString();
}

int TfrmZZI000::statusPanelWidth(int panel) const
{
    return panel >= 0 && panel < 4 ? m_panelWidths[panel] : 0;
}

QAction *TfrmZZI000::addHotkey(const QKeySequence &key, const QString &text,
                               const std::function<void()> &handler)
{
    return AddHotkey(this, popHotkey, key, text, handler);
}

QAction *TfrmZZI000::hotkey(const QKeySequence &key) const
{
    for (QAction *action : popHotkey->actions()) {
        // The first action whose shortcut equals the key is returned; null when none matches.
        if (action->shortcut() == key)
            return action;
    }
    return nullptr;
}

void TfrmZZI000::addButton(QAbstractButton *button, QAbstractButton *before)
{
    InsertRowButton(panButtons, m_buttonRow, button, before, bbtClose);
}

void TfrmZZI000::addLeftButton(QAbstractButton *button)
{
    button->setParent(panButtons);
    // m_leftButtons counts the left buttons added so far, so each new one lands after the previous
    // ones and before the stretch.
    m_buttonRow->insertWidget(m_leftButtons++, button);
}

void TfrmZZI000::attachField(QWidget *field)
{
    m_watcher->watch(field);
}

void TfrmZZI000::attachFields(QWidget *container)
{
    for (QWidget *w : InputFieldsOf(container))
        attachField(w);
}

void TfrmZZI000::edtEnter(QWidget *field)
{
    ColorEnteredField(field);
}

void TfrmZZI000::edtExit(QWidget *field)
{
    ColorExitedField(field);
}

bool TfrmZZI000::edtKeyDown(QWidget *, QKeyEvent *)
{
    return false;
}

void TfrmZZI000::showEvent(QShowEvent *event)
{
    // The flag keeps later shows from attaching again; fields created after the first show must be
    // attached with attachField.
    if (!m_fieldsAttached) {
        m_fieldsAttached = true;
        attachFields(this);
    }
    QWidget::showEvent(event);
}

void TfrmZZI000::registerQuery(db::Query *query)
{
    // Null and duplicate pointers are ignored, so each query is closed once per close handling.
    if (query && !m_queries.contains(query))
        m_queries.append(query);
}

void TfrmZZI000::beginHandler(QWidget *button)
{
    SetStatusMessage(QString());
    if (!IsButtonUsable(button))
        Abort();
}

void TfrmZZI000::bbtCloseClick()
{
    beginHandler(bbtClose);
    // Inside a tab too the close handling runs first; it then asks the main window to
    // close the tab.
    close();
}

bool TfrmZZI000::FormCloseQuery()
{
    // Answering No returns before any query is closed, so the screen and its data stay open.
    if (HasPendingChanges()
        && !AskYesNo(QStringLiteral("변경된 자료가 있습니다.\r정말 종료하시겠습니까?")))
        return false;
    for (db::Query *query : std::as_const(m_queries))
        query->close();
    // A tabbed screen refuses the close itself and leaves removing its tab to the main window.
    if (isWindow())
        return true;
    emit closeRequested();
    return false;
}

void TfrmZZI000::closeEvent(QCloseEvent *event)
{
    // mayClose stays false if RunHandler returns without FormCloseQuery finishing, so a failed
    // close handling keeps the screen open.
    bool mayClose = false;
    RunHandler([&] { mayClose = FormCloseQuery(); });
    if (!mayClose) {
        event->ignore();
        return;
    }
    event->accept();
    // Quitting the modal loop lets showModal return with the result already stored: Rejected by
    // default, or whatever closeModal set.
    if (m_modalLoop)
        m_modalLoop->quit();
}

void TfrmZZI000::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    FormResize();
}

bool TfrmZZI000::event(QEvent *event)
{
    // The base handles the event first, so isWindow reflects the new parent before the keys are
    // updated.
    const bool result = QWidget::event(event);
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show)
        updateOwnWindowKeys();
    return result;
}

void TfrmZZI000::updateOwnWindowKeys()
{
    if (m_closeKey)
        m_closeKey->setEnabled(isWindow());
}

void TfrmZZI000::setTabAreaSize(int width, int height)
{
    // The screen follows the tab area by a plain resize; resizeEvent then lays out the status
    // panels again.
    resize(width, height);
}

int TfrmZZI000::showModal(QWidget *owner)
{
    // Delete-on-close is off during the loop so that close() cannot destroy the screen before its
    // owner reads it; the old setting is restored afterwards.
    const bool deleteOnClose = testAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_DeleteOnClose, false);
    // With an owner, the screen becomes that owner's dialog child; without one, it only gains the
    // dialog flag.
    if (owner)
        setParent(owner, Qt::Dialog);
    else
        setWindowFlags(windowFlags() | Qt::Dialog);
    setWindowModality(Qt::ApplicationModal);
    updateOwnWindowKeys();
    // Rejected is preset, so any close except closeModal(Accepted) returns Rejected.
    m_modalResult = QDialog::Rejected;
    // Esc cancels as the Close button does.
    auto escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // With the window context, Esc works anywhere in this window; the shortcut is deleted after
    // the loop so the screen keeps no Esc binding afterwards.
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this,
            [this] { RunHandler([this] { bbtCloseClick(); }); });
    QEventLoop loop;
    m_modalLoop = &loop;
    show();
    // Blocks here until closeEvent accepts a close and quits the loop.
    loop.exec(QEventLoop::DialogExec);
    m_modalLoop = nullptr;
    delete escape;
    hide();
    setAttribute(Qt::WA_DeleteOnClose, deleteOnClose);
    return m_modalResult;
}

void TfrmZZI000::closeModal(int result)
{
    m_modalResult = result;
    // close() runs the full close handling. Without a running loop, only the result is stored.
    if (m_modalLoop && !close())
        m_modalResult = QDialog::Rejected;   // the close handling kept the screen open
}

QFrame *TfrmZZI000::createSearchPanel()
{
    auto panel = makePanel(this, QStringLiteral("panSearch"));
    panel->setFixedHeight(40);
    panel->setFrameShape(QFrame::StyledPanel);
    auto layout = new QHBoxLayout(panel);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(6);
    layout->addStretch(1);
    auto button =
        MakeButton(panel, QStringLiteral("bbtSearch"), QStringLiteral("조회(F3)"), true);
    layout->addWidget(button);
    // Index 0 puts the search panel above panMain in the form layout.
    m_formLayout->insertWidget(0, panel);
    return panel;
}

void TfrmZZI000::addToSearchPanel(QFrame *panel, QWidget *widget, int stretch)
{
    auto layout = qobject_cast<QHBoxLayout *>(panel->layout());
    widget->setParent(panel);
    // The panel's last two items are the stretch and the Search button, so count() - 2 inserts
    // before the stretch; for example, the first field goes to 0 and the next to 1.
    layout->insertWidget(layout->count() - 2, widget, stretch);
}
