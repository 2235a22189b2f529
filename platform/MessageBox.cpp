/*
 * Shows a Windows-style message box with QMessageBox and answers the ID code of the button
 * pressed, unless a test has installed a handler, which then answers every box. The style word is
 * split into a button set (low four bits), an icon (bits 4 to 7) and a default button index (bits
 * 8 to 11). A helper turns each of these into Qt's terms.
 */
#include "platform/MessageBox.h"

#include <QMessageBox>
#include <QPointer>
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

// An unknown button set falls back to a lone OK.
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

// An index past the buttons falls back to the first: index 2 with the two buttons of MB_YESNO
// selects Yes.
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
    // Owned by the owner's window, which may go while the box is up (a signal closing the
    // program): a guarded pointer then tells us.
    QMessageBox standalone;
    // With no owner window the box lives on this stack frame. With one, it is a child of that
    // window and may be deleted during exec, which the QPointer then shows as null.
    QPointer<QMessageBox> box = &standalone;
    if (parent) box = new QMessageBox(parent);
    box->setIcon(IconOf(style));
    box->setWindowTitle(ToQt(request.caption));
    box->setText(ToQt(request.text));
    const auto buttons = ButtonsOf(style);
    QAbstractButton* escape = nullptr;
    for (const auto& choice : buttons) {
        QPushButton* b = box->addButton(choice.button);
        // Escape maps to Cancel, or to the only button when there is one; MB_YESNO and
        // MB_ABORTRETRYIGNORE get no escape button.
        if (choice.result == IDCANCEL || buttons.size() == 1) escape = b;
    }
    box->setDefaultButton(buttons[DefaultIndex(style, buttons.size())].button);
    // As on Windows, Escape answers only where there is a Cancel (or a lone OK).
    if (escape) box->setEscapeButton(escape);
    if (style & (MB_TASKMODAL | MB_SYSTEMMODAL)) box->setWindowModality(Qt::ApplicationModal);
    box->exec();
    // When no button was clicked, MB_OKCANCEL gives IDCANCEL, MB_OK gives IDOK, and MB_YESNO gives
    // its default button's code.
    const int fallback = escape ? (buttons.size() == 1 ? IDOK : IDCANCEL) : DefaultButtonResult(style);
    if (!box) return fallback;
    const QAbstractButton* clicked = box->clickedButton();
    int result = fallback;  // closed without a button: what Escape would give
    for (const auto& choice : buttons)
        if (clicked && box->button(choice.button) == clicked) result = choice.result;
    // Only the heap box is deleted, once control is back in the event loop; the stack box goes
    // when this function returns.
    if (box != &standalone) box->deleteLater();
    return result;
}

MessageBoxFn MessageBoxOwnedBy(const TWindow* owner) {
    // The function keeps only the owner pointer, so it must not be called after that window is
    // gone.
    return [owner](const std::string& text, const std::string& caption, unsigned style) {
        return MessageBox(owner, text, caption, style);
    };
}

}  // namespace lampstep
