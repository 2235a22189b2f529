#include "platform/DialogControlsInternal.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGroupBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QShortcutEvent>
#include <QTextEdit>

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/Resources.h"
#include "platform/WidgetsInternal.h"

namespace lampstep {

namespace {

const char* const kCenterProperty = "lampstepCenter";
const char* const kBlockedProperty = "lampstepQuiet";
const char* const kListTextProperty = "lampstepText";
const char* const kRadioGroupProperty = "lampstepGroup";
const char* const kSortedProperty = "lampstepSorted";

// MulDiv: a * b / c, rounded half away from zero.
int MulDiv(int a, int b, int c) {
    const long long p = static_cast<long long>(a) * b;
    const long long q = p >= 0 ? (2 * p + c) / (2 * c) : -((-2 * p + c) / (2 * c));
    return static_cast<int>(q);
}

struct DialogUnits {
    int baseX;
    int baseY;
    int stretch = 100;  // horizontal, in percent (see TextStretch)
    int X(int x) const { return MulDiv(x, baseX * stretch, 400); }
    int Y(int y) const { return MulDiv(y, baseY, 8); }
};

DialogUnits UnitsFor(const QFont& font) {
    const QFontMetrics fm(font);
    const int width = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // The average of the 52 letters, rounded, as Windows measures a dialog font.
    return DialogUnits{std::max(1, (width / 26 + 1) / 2), std::max(1, fm.height())};
}

// The width a control's text needs on one line, or 0 when there is nothing to fit: lists,
// edits, group boxes, and static texts tall enough to wrap.
int TextWidthNeeded(const QWidget& control, ControlKind kind) {
    const QFontMetrics fm(control.font());
    switch (kind) {
    case ControlKind::CheckBox:
    case ControlKind::RadioButton: return control.sizeHint().width();
    case ControlKind::PushButton:
    case ControlKind::DefPushButton: {
        QString text = ControlText(&control);
        text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
        return fm.horizontalAdvance(text) + 4;
    }
    case ControlKind::LeftText:
    case ControlKind::CenterText:
    case ControlKind::RightText:
        return control.height() >= 2 * fm.height() ? 0 : fm.horizontalAdvance(ControlText(&control));
    default: return 0;
    }
}

// Templates were drawn for a narrower font than a desktop's: when a text would be cut, the
// dialog is widened evenly, in percent, so that every text fits and the layout keeps its shape.
int TextStretch(const std::vector<std::pair<QWidget*, const ControlResource*>>& controls, const DialogUnits& du) {
    int stretch = 100;
    for (const auto& [control, c] : controls) {
        const int width = du.X(c->cx);
        const int needed = TextWidthNeeded(*control, c->kind);
        if (width > 0 && needed > width) stretch = std::max(stretch, (needed * 100 + width - 1) / width);
    }
    return stretch;
}

// A window manager cuts a caption that does not fit beside its title bar's buttons (an icon,
// minimise and close, and a little room): the dialog is widened for it as for a control's text.
// Title bars draw in bold at about the desktop's size.
int CaptionStretch(const QFont& font, const QString& caption, int width) {
    QFont title = font;
    title.setBold(true);
    const QFontMetrics fm(title);
    constexpr int kTitleButtons = 4;
    const int needed = fm.horizontalAdvance(TitleBarText(caption)) + kTitleButtons * (fm.height() + 6);
    return width > 0 && needed > width ? (needed * 100 + width - 1) / width : 100;
}

// ---- One function per control kind ----

QWidget* MakePushButton(const ControlResource& c, QWidget& dialog, const ControlNotify& notify) {
    auto* b = new QPushButton(ToQt(c.text), &dialog);
    if (c.kind == ControlKind::DefPushButton) b->setDefault(true);
    QObject::connect(b, &QPushButton::clicked, &dialog, [notify, id = c.id] { notify(id, BN_CLICKED); });
    return b;
}

QWidget* MakeCheckBox(const ControlResource& c, QWidget& dialog, const ControlNotify& notify) {
    auto* b = new QCheckBox(ToQt(c.text), &dialog);
    QObject::connect(b, &QCheckBox::clicked, &dialog, [notify, id = c.id] { notify(id, BN_CLICKED); });
    return b;
}

// The radio buttons of one run, in template order.
QList<QRadioButton*> RadioGroupOf(const QWidget& dialog, const QVariant& group) {
    QList<QRadioButton*> members;
    for (auto* r : dialog.findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
        if (r->property(kRadioGroupProperty) == group) members.append(r);
    return members;
}

// A run of automatic radio buttons is one tab stop, as on every desktop: its checked button,
// or its first while none is checked.
void UpdateRadioTabStop(const QWidget& dialog, const QVariant& group) {
    const QList<QRadioButton*> members = RadioGroupOf(dialog, group);
    QRadioButton* stop = members.isEmpty() ? nullptr : members.first();
    for (auto* r : members)
        if (r->isChecked()) stop = r;
    for (auto* r : members) r->setFocusPolicy(r == stop ? Qt::StrongFocus : Qt::ClickFocus);
}

// The arrow keys move the check through the run, wrapping at its ends, as Windows moves it
// through an automatic group; a mnemonic checks at once, so that an arrow right after it
// starts from the button it named.
class GroupRadioButton : public QRadioButton {
public:
    using QRadioButton::QRadioButton;

protected:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::Shortcut && isEnabled() && !static_cast<QShortcutEvent*>(e)->isAmbiguous()) {
            setFocus(Qt::ShortcutFocusReason);
            click();
            return true;
        }
        return QRadioButton::event(e);
    }

    void keyPressEvent(QKeyEvent* e) override {
        const int key = e->key();
        const bool back = key == Qt::Key_Up || key == Qt::Key_Left;
        if (!back && key != Qt::Key_Down && key != Qt::Key_Right) {
            QRadioButton::keyPressEvent(e);
            return;
        }
        const QList<QRadioButton*> members = RadioGroupOf(*parentWidget(), property(kRadioGroupProperty));
        const auto count = members.size();
        const auto at = members.indexOf(this);
        for (qsizetype step = 1; at >= 0 && step < count; ++step) {
            QRadioButton* next = members[(at + (back ? count - step : step)) % count];
            if (!next->isEnabled() || next->isHidden()) continue;
            next->setFocus(back ? Qt::BacktabFocusReason : Qt::TabFocusReason);
            next->click();
            break;
        }
        e->accept();
    }
};

// Exclusive within its run of radio buttons (`group`), kept by us so that code may clear them.
QWidget* MakeRadioButton(const ControlResource& c, QWidget& dialog, const ControlNotify& notify, int group) {
    auto* b = new GroupRadioButton(ToQt(c.text), &dialog);
    b->setAutoExclusive(false);
    b->setProperty(kRadioGroupProperty, group);
    QObject::connect(b, &QRadioButton::clicked, &dialog, [b, &dialog, notify, id = c.id] {
        b->setChecked(true);
        for (auto* r : RadioGroupOf(dialog, b->property(kRadioGroupProperty)))
            if (r != b) r->setChecked(false);
        notify(id, BN_CLICKED);
    });
    // Checks set by code move the tab stop too.
    QObject::connect(b, &QRadioButton::toggled, &dialog,
                     [b, &dialog] { UpdateRadioTabStop(dialog, b->property(kRadioGroupProperty)); });
    return b;
}

// LTEXT, CTEXT and RTEXT: plain text that wraps when the control is tall enough.
QWidget* MakeStaticText(const ControlResource& c, QWidget& dialog) {
    auto* l = new QLabel(ToQt(c.text), &dialog);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    const Qt::Alignment h = c.kind == ControlKind::CenterText  ? Qt::AlignHCenter
                            : c.kind == ControlKind::RightText ? Qt::AlignRight
                                                               : Qt::AlignLeft;
    l->setAlignment(h | Qt::AlignTop);
    return l;
}

QWidget* MakeGroupBox(const ControlResource& c, QWidget& dialog) {
    auto* g = new QGroupBox(ToQt(c.text), &dialog);
    g->setAttribute(Qt::WA_TransparentForMouseEvents);
    return g;
}

QWidget* MakeListBox(const ControlResource& c, QWidget& dialog, const ControlNotify& notify) {
    auto* list = new QListWidget(&dialog);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    // Cut at the edge as Windows does: a narrow list (the font sizes) still shows its digits.
    list->setTextElideMode(Qt::ElideNone);
    list->setProperty(kListTextProperty, ToQt(c.text));
    list->setVerticalScrollBarPolicy(c.Has("VSCROLL") ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    list->setHorizontalScrollBarPolicy(c.Has("HSCROLL") ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    if (!c.Has("BORDER")) list->setFrameShape(QFrame::NoFrame);
    list->setProperty(kSortedProperty, c.Has("SORT"));
    if (c.Has("NOTIFY")) {
        QObject::connect(list, &QListWidget::itemSelectionChanged, &dialog, [list, notify, id = c.id] {
            if (!ListNotificationsBlocked(list)) notify(id, LBN_SELCHANGE);
        });
        QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog,
                         [notify, id = c.id] { notify(id, LBN_DBLCLK); });
    }
    return list;
}

// A tall MULTILINE edit is a text box of several lines; any other is one line.
QWidget* MakeEdit(const ControlResource& c, QWidget& dialog) {
    const bool center = c.Has("CENTER");
    QWidget* control = nullptr;
    if (c.Has("MULTILINE") && c.cy > 16) {
        auto* t = new QTextEdit(&dialog);
        t->setAcceptRichText(false);
        t->setProperty(kCenterProperty, center);
        t->setVerticalScrollBarPolicy(c.Has("VSCROLL") ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        if (c.Has("READONLY")) t->setReadOnly(true);
        if (!c.Has("BORDER")) t->setFrameShape(QFrame::NoFrame);
        control = t;
    } else {
        auto* e = new QLineEdit(&dialog);
        if (center) e->setAlignment(Qt::AlignCenter);
        if (c.Has("READONLY")) e->setReadOnly(true);
        e->setFrame(c.Has("BORDER"));
        // Windows edits keep text almost at their border; Qt's wider inner margin
        // would cut a text sized to the box, such as the calendar's "September 2026".
        e->setTextMargins(-2, 0, -2, 0);
        control = e;
    }
    SetControlText(control, ToQt(c.text));
    return control;
}

// The control's text names the icon resource.
QWidget* MakeIcon(const ControlResource& c, QWidget& dialog) {
    auto* l = new QLabel(&dialog);
    const QIcon icon(QStringLiteral(":/lampstep/icons/%1.xpm").arg(ToQt(c.text)));
    l->setPixmap(icon.pixmap(32, 32));
    l->setAlignment(Qt::AlignCenter);
    return l;
}

QWidget* MakeControl(const ControlResource& c, QWidget& dialog, const ControlNotify& notify, int radioGroup) {
    switch (c.kind) {
    case ControlKind::PushButton:
    case ControlKind::DefPushButton: return MakePushButton(c, dialog, notify);
    case ControlKind::CheckBox: return MakeCheckBox(c, dialog, notify);
    case ControlKind::RadioButton: return MakeRadioButton(c, dialog, notify, radioGroup);
    case ControlKind::LeftText:
    case ControlKind::CenterText:
    case ControlKind::RightText: return MakeStaticText(c, dialog);
    case ControlKind::GroupBox: return MakeGroupBox(c, dialog);
    case ControlKind::ListBox: return MakeListBox(c, dialog, notify);
    case ControlKind::Edit: return MakeEdit(c, dialog);
    case ControlKind::Icon: return MakeIcon(c, dialog);
    }
    return nullptr;
}

// A disabled edit shows what the dialog puts there (the calendar's days, a start date): it
// stays out of the tab order and closed to input, but reads as plainly as any other text
// rather than in the faint colours of a control that is out of use.
void ReadsAsText(QWidget& edit) {
    QPalette palette = edit.palette();
    for (const QPalette::ColorRole role : {QPalette::Text, QPalette::Base, QPalette::WindowText})
        palette.setColor(QPalette::Disabled, role, palette.color(QPalette::Active, role));
    edit.setPalette(palette);
}

bool TakesFirstFocus(const QWidget& control, ControlKind kind) {
    switch (kind) {
    case ControlKind::GroupBox:
    case ControlKind::Icon:
    case ControlKind::LeftText:
    case ControlKind::CenterText:
    case ControlKind::RightText: return false;
    default: return control.isEnabled() && control.focusPolicy() != Qt::NoFocus;
    }
}

}  // namespace

QHash<int, QPointer<QWidget>> BuildDialogControls(QWidget& dialog, const DialogResource& resource,
                                                  const ControlNotify& notify, const QWidget* placeFrom) {
    QFont font = dialog.font();
    if (resource.fontSize > 0 && QFontDatabase::families().contains(QString::fromStdString(resource.fontFace)))
        font = QFont(QString::fromStdString(resource.fontFace), resource.fontSize);
    dialog.setFont(font);
    DialogUnits du = UnitsFor(font);

    QHash<int, QPointer<QWidget>> controls;
    std::vector<std::pair<QWidget*, const ControlResource*>> placed;
    int radioGroup = 0;
    bool lastWasRadio = false;
    QWidget* firstFocus = nullptr;
    for (const ControlResource& c : resource.controls) {
        if (c.kind == ControlKind::RadioButton && !lastWasRadio) ++radioGroup;
        lastWasRadio = c.kind == ControlKind::RadioButton;
        QWidget* control = MakeControl(c, dialog, notify, radioGroup);
        if (!control) continue;
        // Heights first: whether a static text may wrap depends on it.
        control->resize(du.X(c.cx), du.Y(c.cy));
        placed.emplace_back(control, &c);
        if (c.Has("DISABLED")) {
            control->setEnabled(false);
            if (c.kind == ControlKind::Edit) ReadsAsText(*control);
        }
        if (c.kind == ControlKind::GroupBox) control->lower();
        if (!firstFocus && TakesFirstFocus(*control, c.kind)) firstFocus = control;
        if (c.id != -1) controls.insert(c.id, control);
    }

    for (int group = 1; group <= radioGroup; ++group) UpdateRadioTabStop(dialog, group);

    du.stretch = std::max(TextStretch(placed, du), CaptionStretch(font, ToQt(resource.caption), du.X(resource.cx)));
    for (const auto& [control, c] : placed) {
        control->setGeometry(du.X(c->x), du.Y(c->y), du.X(c->cx), du.Y(c->cy));
        if (c->kind == ControlKind::Icon) control->resize(std::max(32, du.X(c->cx)), std::max(32, du.Y(c->cy)));
    }
    dialog.setFixedSize(du.X(resource.cx), du.Y(resource.cy));
    const QPoint at(du.X(resource.x), du.Y(resource.y));
    dialog.move(placeFrom ? placeFrom->mapToGlobal(at) : at);
    if (firstFocus) firstFocus->setFocus();
    return controls;
}

QString ControlText(const QWidget* control) {
    if (!control) return {};
    if (auto* b = qobject_cast<const QAbstractButton*>(control)) return b->text();
    if (auto* l = qobject_cast<const QLabel*>(control)) return l->text();
    if (auto* e = qobject_cast<const QLineEdit*>(control)) return e->text();
    if (auto* t = qobject_cast<const QTextEdit*>(control)) return t->toPlainText();
    if (auto* g = qobject_cast<const QGroupBox*>(control)) return g->title();
    if (qobject_cast<const QListWidget*>(control)) return control->property(kListTextProperty).toString();
    return control->windowTitle();
}

void SetControlText(QWidget* control, const QString& text) {
    if (!control) return;
    if (auto* b = qobject_cast<QAbstractButton*>(control)) b->setText(text);
    else if (auto* l = qobject_cast<QLabel*>(control)) l->setText(text);
    else if (auto* e = qobject_cast<QLineEdit*>(control)) {
        e->setText(text);
        e->setCursorPosition(0);  // as Windows leaves it: the text's start in view
    }
    else if (auto* t = qobject_cast<QTextEdit*>(control)) {
        t->setPlainText(text);
        if (t->property(kCenterProperty).toBool()) {
            QTextCursor cursor(t->document());
            cursor.select(QTextCursor::Document);
            QTextBlockFormat format;
            format.setAlignment(Qt::AlignHCenter);
            cursor.mergeBlockFormat(format);
        }
    } else if (auto* g = qobject_cast<QGroupBox*>(control)) g->setTitle(text);
    else if (qobject_cast<QListWidget*>(control)) control->setProperty(kListTextProperty, text);
    else control->setWindowTitle(text);
}

bool ListNotificationsBlocked(const QWidget* list) { return list->property(kBlockedProperty).toBool(); }

void BlockListNotifications(QWidget* list, bool blocked) { list->setProperty(kBlockedProperty, blocked); }

bool IsSortedList(const QWidget* list) { return list->property(kSortedProperty).toBool(); }

}  // namespace lampstep
