#include "platform/Dialog.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDialog>
#include <QEventLoop>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHash>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTextEdit>

#include <cmath>
#include <vector>
#include <utility>

#include "platform/DialogInternal.h"
#include "platform/Hooks.h"
#include "platform/Resources.h"
#include "platform/WidgetsInternal.h"

namespace lampstep {

namespace {

const char* const kCenterProperty = "lampstepCenter";
const char* const kBlockedProperty = "lampstepQuiet";
const char* const kListTextProperty = "lampstepText";
const char* const kRadioGroupProperty = "lampstepGroup";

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

ModalDriver& Driver() {
    static ModalDriver driver;
    return driver;
}

}  // namespace

ModalDriver SetModalDriver(ModalDriver driver) { return std::exchange(Driver(), std::move(driver)); }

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

// The dialog's widget: Escape, Enter and Close become the dialog's commands.
class DialogWidget : public QDialog {
public:
    DialogWidget(TDialog& owner, QWidget* parent) : QDialog(parent), owner_(owner) {}

    void reject() override { Command(IDCANCEL); }
    void accept() override { Command(IDOK); }

    QHash<int, QPointer<QWidget>> controls;

protected:
    void closeEvent(QCloseEvent* event) override {
        event->ignore();
        if (OwnerOf(this) == &owner_) owner_.SendMessage(WM_CLOSE);
    }

private:
    void Command(int id) {
        if (OwnerOf(this) == &owner_) owner_.SendMessage(WM_COMMAND, static_cast<WPARAM>(id), 0);
    }
    TDialog& owner_;
};

struct TDialog::Loop {
    QEventLoop loop;
};

TDialog::TDialog(TWindow* parent, std::string_view templateName)
    : TWindow(parent), templateName_(templateName), resource_(FindDialogResource(templateName)) {
    if (resource_) SetCaption(resource_->caption);
}

TDialog::~TDialog() = default;

QWidget* TDialog::MakeWidget(QWidget* /*parentWidget*/) {
    if (!resource_) return nullptr;
    // A dialog is a window of its own, kept in front of its parent's.
    QWidget* owner = GetParent() && GetParent()->Widget() ? GetParent()->Widget()->window() : nullptr;
    auto* widget = new DialogWidget(*this, owner);
    widget->setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    BuildControls(*widget, *resource_);
    return widget;
}

void TDialog::BuildControls(QWidget& widget, const DialogResource& resource) {
    auto& dialog = static_cast<DialogWidget&>(widget);
    QFont font = widget.font();
    if (resource.fontSize > 0 && QFontDatabase::families().contains(QString::fromStdString(resource.fontFace)))
        font = QFont(QString::fromStdString(resource.fontFace), resource.fontSize);
    widget.setFont(font);
    DialogUnits du = UnitsFor(font);

    std::vector<std::pair<QWidget*, const ControlResource*>> placed;
    int radioGroup = 0;
    bool lastWasRadio = false;
    QWidget* firstFocus = nullptr;
    for (const ControlResource& c : resource.controls) {
        QWidget* control = nullptr;
        const QString text = ToQt(c.text);
        const int id = c.id;
        switch (c.kind) {
        case ControlKind::PushButton:
        case ControlKind::DefPushButton: {
            auto* b = new QPushButton(text, &widget);
            if (c.kind == ControlKind::DefPushButton) b->setDefault(true);
            QObject::connect(b, &QPushButton::clicked, &widget, [this, id] { ControlCommand(id, BN_CLICKED); });
            control = b;
            break;
        }
        case ControlKind::CheckBox: {
            auto* b = new QCheckBox(text, &widget);
            QObject::connect(b, &QCheckBox::clicked, &widget, [this, id] { ControlCommand(id, BN_CLICKED); });
            control = b;
            break;
        }
        case ControlKind::RadioButton: {
            auto* b = new QRadioButton(text, &widget);
            // Exclusive within a run of radio buttons, kept by us so that code may clear them.
            b->setAutoExclusive(false);
            if (!lastWasRadio) ++radioGroup;
            b->setProperty(kRadioGroupProperty, radioGroup);
            QObject::connect(b, &QRadioButton::clicked, &widget, [this, b, id, &dialog] {
                b->setChecked(true);
                for (auto* r : dialog.findChildren<QRadioButton*>())
                    if (r != b && r->property(kRadioGroupProperty) == b->property(kRadioGroupProperty))
                        r->setChecked(false);
                ControlCommand(id, BN_CLICKED);
            });
            control = b;
            break;
        }
        case ControlKind::LeftText:
        case ControlKind::CenterText:
        case ControlKind::RightText: {
            auto* l = new QLabel(text, &widget);
            l->setTextFormat(Qt::PlainText);
            l->setWordWrap(true);
            const Qt::Alignment h = c.kind == ControlKind::CenterText  ? Qt::AlignHCenter
                                    : c.kind == ControlKind::RightText ? Qt::AlignRight
                                                                       : Qt::AlignLeft;
            l->setAlignment(h | Qt::AlignTop);
            control = l;
            break;
        }
        case ControlKind::GroupBox: {
            auto* g = new QGroupBox(text, &widget);
            g->setAttribute(Qt::WA_TransparentForMouseEvents);
            control = g;
            break;
        }
        case ControlKind::ListBox: {
            auto* list = new QListWidget(&widget);
            list->setSelectionMode(QAbstractItemView::SingleSelection);
            // Cut at the edge as Windows does: a narrow list (the font sizes) still shows its digits.
            list->setTextElideMode(Qt::ElideNone);
            list->setProperty(kListTextProperty, text);
            list->setVerticalScrollBarPolicy(c.Has("VSCROLL") ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
            list->setHorizontalScrollBarPolicy(c.Has("HSCROLL") ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
            if (!c.Has("BORDER")) list->setFrameShape(QFrame::NoFrame);
            list->setProperty("lampstepSorted", c.Has("SORT"));
            if (c.Has("NOTIFY")) {
                QObject::connect(list, &QListWidget::itemSelectionChanged, &widget, [this, list, id] {
                    if (!ListNotificationsBlocked(list)) ControlCommand(id, LBN_SELCHANGE);
                });
                QObject::connect(list, &QListWidget::itemDoubleClicked, &widget,
                                 [this, id] { ControlCommand(id, LBN_DBLCLK); });
            }
            control = list;
            break;
        }
        case ControlKind::Edit: {
            const bool center = c.Has("CENTER");
            if (c.Has("MULTILINE") && c.cy > 16) {
                auto* t = new QTextEdit(&widget);
                t->setAcceptRichText(false);
                t->setProperty(kCenterProperty, center);
                t->setVerticalScrollBarPolicy(c.Has("VSCROLL") ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
                t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
                if (c.Has("READONLY")) t->setReadOnly(true);
                if (!c.Has("BORDER")) t->setFrameShape(QFrame::NoFrame);
                control = t;
            } else {
                auto* e = new QLineEdit(&widget);
                if (center) e->setAlignment(Qt::AlignCenter);
                if (c.Has("READONLY")) e->setReadOnly(true);
                e->setFrame(c.Has("BORDER"));
                // Windows edits keep text almost at their border; Qt's wider inner margin
                // would cut a text sized to the box, such as the calendar's "September 2026".
                e->setTextMargins(-2, 0, -2, 0);
                control = e;
            }
            SetControlText(control, text);
            break;
        }
        case ControlKind::Icon: {
            auto* l = new QLabel(&widget);
            const QIcon icon(QStringLiteral(":/lampstep/icons/%1.xpm").arg(text));
            l->setPixmap(icon.pixmap(32, 32));
            l->setAlignment(Qt::AlignCenter);
            control = l;
            break;
        }
        }
        lastWasRadio = c.kind == ControlKind::RadioButton;
        // Heights first: whether a static text may wrap depends on it.
        control->resize(du.X(c.cx), du.Y(c.cy));
        placed.emplace_back(control, &c);
        if (c.Has("DISABLED")) control->setEnabled(false);
        if (c.kind == ControlKind::GroupBox) control->lower();
        if (!firstFocus && control->isEnabled() && control->focusPolicy() != Qt::NoFocus &&
            c.kind != ControlKind::GroupBox && c.kind != ControlKind::Icon && c.kind != ControlKind::LeftText &&
            c.kind != ControlKind::CenterText && c.kind != ControlKind::RightText)
            firstFocus = control;
        if (c.id != -1) dialog.controls.insert(c.id, control);
    }

    du.stretch = TextStretch(placed, du);
    for (const auto& [control, c] : placed) {
        control->setGeometry(du.X(c->x), du.Y(c->y), du.X(c->cx), du.Y(c->cy));
        if (c->kind == ControlKind::Icon) control->resize(std::max(32, du.X(c->cx)), std::max(32, du.Y(c->cy)));
    }
    widget.setFixedSize(du.X(resource.cx), du.Y(resource.cy));
    // Placed from the parent window's client area, or the screen's corner without one.
    const QPoint at(du.X(resource.x), du.Y(resource.y));
    if (QWidget* parent = GetParent() ? GetParent()->Widget() : nullptr) widget.move(parent->mapToGlobal(at));
    else widget.move(at);
    if (firstFocus) firstFocus->setFocus();
}

QWidget* TDialog::Control(int id) const {
    auto* dialog = dynamic_cast<DialogWidget*>(Widget());
    if (!dialog) return nullptr;
    return dialog->controls.value(id).data();
}

void TDialog::ControlCommand(int id, int notifyCode) {
    SendMessage(WM_COMMAND, static_cast<WPARAM>(id), MAKELPARAM(0, notifyCode));
}

int TDialog::Execute() {
    if (!resource_ || IsWindow()) return -1;
    modal_ = true;
    result_ = -1;
    running_ = true;
    if (!TWindow::Create()) {
        running_ = false;
        return -1;
    }
    QWidget* widget = Widget();
    // Should the window go with its parent's while it runs, the run ends as cancelled.
    const QMetaObject::Connection gone = QObject::connect(widget, &QObject::destroyed, [this] {
        if (!running_) return;
        running_ = false;
        result_ = IDCANCEL;
        if (loop_) loop_->loop.exit(IDCANCEL);
    });
    if (running_ && widget) {
        widget->setWindowModality(Qt::ApplicationModal);
        widget->show();
        if (Driver()) {
            auto driver = Driver();
            driver(*this);
        } else {
            Loop loop;
            loop_ = &loop;
            if (running_) loop.loop.exec();
            loop_ = nullptr;
        }
    }
    QObject::disconnect(gone);
    if (running_) {
        // Nobody ended it: as if cancelled.
        running_ = false;
        result_ = IDCANCEL;
    }
    Destroy(result_);
    modal_ = false;
    return result_;
}

bool TDialog::Create() {
    if (!resource_ || IsWindow()) return false;
    modal_ = false;
    result_ = -1;
    return TWindow::Create();
}

void TDialog::CmOk() { CloseWindow(IDOK); }

void TDialog::CmCancel() { CloseWindow(IDCANCEL); }

void TDialog::CloseWindow(int retValue) {
    if (modal_) {
        if (!running_) return;
        result_ = retValue;
        running_ = false;
        if (loop_) loop_->loop.exit(retValue);
        return;
    }
    result_ = retValue;
    Destroy(retValue);
}

void TDialog::DefaultMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_COMMAND && wParam == IDOK) CmOk();
    else if (msg == WM_COMMAND && wParam == IDCANCEL) CmCancel();
    else if (msg == WM_CLOSE) SendMessage(WM_COMMAND, IDCANCEL, 0);
    else TWindow::DefaultMessage(msg, wParam, lParam);
}

void TDialog::CheckRadioButton(int firstId, int lastId, int checkId) {
    for (int id = firstId; id <= lastId; ++id)
        if (auto* b = qobject_cast<QAbstractButton*>(Control(id))) b->setChecked(id == checkId);
}

void TDialog::CheckDlgButton(int id, UINT check) {
    if (auto* b = qobject_cast<QAbstractButton*>(Control(id))) {
        b->setCheckable(true);
        b->setChecked(check != 0);
    }
}

UINT TDialog::IsDlgButtonChecked(int id) const {
    auto* b = qobject_cast<QAbstractButton*>(Control(id));
    return b && b->isChecked() ? 1 : 0;
}

void TDialog::SetDlgItemText(int id, std::string_view text) { SetControlText(Control(id), ToQt(text)); }

std::string TDialog::GetDlgItemText(int id) const { return FromQt(ControlText(Control(id))); }

bool TDialog::EnableDlgItem(int id, bool enable) {
    QWidget* c = Control(id);
    if (!c) return false;
    c->setEnabled(enable);
    return true;
}

LRESULT TDialog::SendDlgItemMessage(int id, UINT msg, WPARAM wParam, LPARAM /*lParam*/) {
    QWidget* c = Control(id);
    if (msg == EM_SETREADONLY) {
        if (auto* e = qobject_cast<QLineEdit*>(c)) {
            e->setReadOnly(wParam != 0);
            return 1;
        }
        if (auto* t = qobject_cast<QTextEdit*>(c)) {
            t->setReadOnly(wParam != 0);
            return 1;
        }
    }
    return 0;
}

}  // namespace lampstep
