#include "platform/MessageBox.h"

#include <QMessageBox>
#include <QPushButton>

#include <utility>
#include <vector>

#include "platform/WidgetsInternal.h"
#include "platform/Window.h"

namespace lampstep {

namespace {

MessageBoxHandler& Handler() {
    static MessageBoxHandler handler;
    return handler;
}

struct ButtonSpec {
    QMessageBox::StandardButton button;
    int result;
};

std::vector<ButtonSpec> ButtonsOf(unsigned style) {
    switch (style & 0x0Fu) {
    case MB_OKCANCEL: return {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_ABORTRETRYIGNORE:
        return {{QMessageBox::Abort, IDABORT}, {QMessageBox::Retry, IDRETRY}, {QMessageBox::Ignore, IDIGNORE}};
    case MB_YESNOCANCEL:
        return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_YESNO: return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
    case MB_RETRYCANCEL: return {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}};
    default: return {{QMessageBox::Ok, IDOK}};
    }
}

std::size_t DefaultIndex(unsigned style, std::size_t count) {
    const std::size_t index = (style & 0x0F00u) >> 8;
    return index < count ? index : 0;
}

QMessageBox::Icon IconOf(unsigned style) {
    switch (style & 0xF0u) {
    case MB_ICONHAND: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONEXCLAMATION: return QMessageBox::Warning;
    case MB_ICONASTERISK: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

}  // namespace

int DefaultButtonResult(unsigned style) {
    const auto buttons = ButtonsOf(style);
    return buttons[DefaultIndex(style, buttons.size())].result;
}

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
    return std::exchange(Handler(), std::move(handler));
}

int MessageBox(const TWindow* owner, std::string_view text, std::string_view caption,
               unsigned style) {
    MessageBoxRequest request{owner, std::string(text),
                              caption.empty() ? std::string("Error") : std::string(caption), style};
    if (Handler()) return Handler()(request);

    QWidget* parent = owner && owner->Widget() ? owner->Widget()->window() : nullptr;
    QMessageBox box(IconOf(style), ToQt(request.caption), ToQt(request.text), QMessageBox::NoButton,
                    parent);
    const auto buttons = ButtonsOf(style);
    QAbstractButton* escape = nullptr;
    for (const auto& spec : buttons) {
        QPushButton* b = box.addButton(spec.button);
        if (spec.result == IDCANCEL || buttons.size() == 1) escape = b;
    }
    box.setDefaultButton(qobject_cast<QPushButton*>(box.button(buttons[DefaultIndex(style, buttons.size())].button)));
    // As on Windows, Escape answers only where there is a Cancel (or a lone OK).
    if (escape) box.setEscapeButton(escape);
    if (style & (MB_TASKMODAL | MB_SYSTEMMODAL)) box.setWindowModality(Qt::ApplicationModal);
    box.exec();
    const QAbstractButton* clicked = box.clickedButton();
    for (const auto& spec : buttons)
        if (clicked && box.button(spec.button) == clicked) return spec.result;
    // Closed without a button: what Escape would give, else the default.
    return escape ? (buttons.size() == 1 ? IDOK : IDCANCEL) : DefaultButtonResult(style);
}

MessageBoxFn MessageBoxOwnedBy(const TWindow* owner) {
    return [owner](const std::string& text, const std::string& caption, unsigned style) {
        return MessageBox(owner, text, caption, style);
    };
}

}  // namespace lampstep
