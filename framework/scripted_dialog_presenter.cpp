/*
 * Runs a dialog session as a text conversation: it writes the edit boxes to the transcript, reads
 * lines from the input source and turns them into typing, button presses and help requests on the
 * session. run loops until the session has ended, and perform splits a line into a command or
 * hands NAME=VALUE to typeInto. The dialog's state lives in the session, while the presenter keeps
 * the count of open dialogs, which sets the indentation, and the mark that the input has ended.
 */
#include "framework/scripted_dialog_presenter.h"

#include <algorithm>
#include <string>

#include "framework/dialog_session.h"

namespace fennimar {
namespace {

// Strips spaces and tabs at both ends. Blank text gives an empty view; otherwise the result points
// into the argument and lives no longer than it does.
std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string upper(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(), [](char c) {
        return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    });
    return result;
}

// A button's text as the user reads it: without the '&' of its mnemonic.
std::string buttonCaption(std::string_view text) {
    std::string caption;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Drops the '&' and copies the next character unseen, so "&Save && Exit" becomes "Save &
        // Exit". An '&' at the very end has nothing to mark and is kept.
        if (text[i] == '&' && i + 1 < text.size()) {
            ++i;
        }
        caption += text[i];
    }
    return caption;
}

// Compares the captions without regard to ASCII case and with the mnemonic removed, so "ok" finds
// a button whose text is "&OK". The first match in control order wins.
std::optional<std::size_t> findButton(const DialogSession& session, std::string_view caption) {
    for (std::size_t i = 0; i < session.controlCount(); ++i) {
        if (session.control(i).isButton() &&
            upper(buttonCaption(session.text(i))) == upper(caption)) {
            return i;
        }
    }
    return std::nullopt;
}

std::string resultName(int result) {
    switch (result) {
        case IDOK:
            return "OK";
        case IDCANCEL:
            return "Cancel";
        default:
            return std::to_string(result);
    }
}

// "Maximum Tension [cableTension]", "[1002]", "OK".
std::string controlName(const DialogSession& session, std::size_t index) {
    const ControlTemplate& control = session.control(index);
    // Buttons and labels are known by their own text. Other controls get their label, if there is
    // one, and a tag with the member name or, failing that, the numeric id.
    if (control.isButton() || control.isLabel()) {
        return buttonCaption(session.text(index));
    }
    const std::string member = session.memberName(index);
    const std::string label = session.label(index);
    const std::string tag = "[" + (member.empty() ? std::to_string(control.id) : member) + "]";
    return label.empty() ? tag : label + " " + tag;
}

constexpr std::string_view usage = "Type NAME=VALUE, OK, Cancel, HELP, F1 NAME or RCLICK NAME.";

}  // namespace

const char* ScriptedDialogPresenter::indent() const {
    return openDialogs_ > 0 ? "\n  " : "\n";
}

void ScriptedDialogPresenter::writeBox(const DialogSession& session, std::size_t index) {
    transcript_.write("\n  " + controlName(session, index) + ": " + session.text(index) +
                      (session.readOnly(index) ? "  (read-only)" : ""));
}

void ScriptedDialogPresenter::writeFocus(const DialogSession& session) {
    if (const std::optional<std::size_t> focus = session.focus()) {
        transcript_.write("\n  Focus: " + controlName(session, *focus));
    }
}

void ScriptedDialogPresenter::run(DialogSession& session) {
    // A count rather than a flag, so that if a second dialog runs inside this one, its closing
    // does not end the indentation of the outer dialog.
    ++openDialogs_;
    const std::string caption = session.caption();
    transcript_.write("\nDialog \"" + caption + "\"");
    for (std::size_t i = 0; i < session.controlCount(); ++i) {
        if (session.control(i).isEdit()) {
            writeBox(session, i);
        }
    }
    const std::string prompt = "\n" + caption + ":";
    while (!session.ended()) {
        const std::optional<InputLine> line = source_.readLine(prompt);
        if (!line) {
            inputEnded_ = true;
            transcript_.write("\n  The input ended with the dialog open: it is cancelled.");
            session.cancel();
            // Cancelling need not end the session. With no more input to wait for, it is ended by
            // force here, while after ^C below the loop goes on and asks again.
            if (!session.ended()) {
                session.end(IDCANCEL);
            }
            break;
        }
        if (line->cancel) {
            transcript_.promptAndAnswer(prompt, "^C");
            session.cancel();
            continue;
        }
        transcript_.promptAndAnswer(prompt, line->text);
        perform(session, line->text);
    }
    transcript_.write("\nDialog \"" + caption + "\" closed: " + resultName(session.result()));
    --openDialogs_;
}

void ScriptedDialogPresenter::perform(DialogSession& session, std::string_view line) {
    const std::string_view input = trimmed(line);
    const std::size_t equals = input.find('=');
    // Tested before the keywords, so "OK=5" means typing into a box named OK. The split is at the
    // first '=', which lets the value contain more of them, and "name=" types an empty value.
    if (equals != std::string_view::npos) {
        typeInto(session, trimmed(input.substr(0, equals)), trimmed(input.substr(equals + 1)));
        return;
    }
    const std::size_t space = input.find_first_of(" \t");
    // Without a space find_first_of gives npos, and substr then takes the whole input. An empty
    // line yields an empty keyword and ends in the "Not understood" message.
    const std::string keyword = upper(input.substr(0, space));
    const std::string_view argument =
        space == std::string_view::npos ? std::string_view() : trimmed(input.substr(space));
    const std::optional<std::size_t> focusBefore = session.focus();

    const auto target = [&]() -> std::optional<std::size_t> {
        // F1 without a name means the control with the focus; RCLICK has no such default and needs
        // a name.
        if (argument.empty()) {
            return keyword == "F1" ? session.focus() : std::nullopt;
        }
        return session.findControlByName(argument);
    };

    if ((keyword == "OK" || keyword == "CANCEL" || keyword == "HELP") && argument.empty()) {
        if (const std::optional<std::size_t> button = findButton(session, keyword)) {
            session.pressButton(session.control(*button).id);
        } else if (keyword == "OK" || keyword == "CANCEL") {
            // OK and Cancel have fixed ids and are pressed even if no button carries that caption.
            // HELP has no such id to fall back on, hence the message below.
            session.pressButton(keyword == "OK" ? IDOK : IDCANCEL);
        } else {
            showMessage("This dialog has no HELP button.", MB_OK);
        }
    } else if (keyword == "F1" || keyword == "RCLICK") {
        const std::optional<std::size_t> control = target();
        if (!control) {
            showMessage(argument.empty() ? "Name the control: " + keyword + " NAME."
                                         : "There is no control " + std::string(argument) + ".",
                        MB_OK);
            return;
        }
        if (keyword == "F1") {
            session.helpOnControl(*control);
        } else {
            session.contextMenuOnControl(*control);
        }
    } else {
        showMessage("Not understood: \"" + std::string(input) + "\". " + std::string(usage), MB_OK);
        return;
    }
    // The focus is reported only if the command moved it, and not once the session has ended.
    if (!session.ended() && session.focus() != focusBefore) {
        writeFocus(session);
    }
}

void ScriptedDialogPresenter::typeInto(DialogSession& session, std::string_view name,
                                       std::string_view value) {
    const std::optional<std::size_t> box = session.findControlByName(name);
    if (!box) {
        showMessage("There is no box " + std::string(name) + ".", MB_OK);
        return;
    }
    if (!session.control(*box).isEdit()) {
        showMessage(controlName(session, *box) + " is not a box to type into.", MB_OK);
        return;
    }
    if (session.setText(*box, value)) {
        // The text is read back from the session, so the transcript shows what the box now holds
        // rather than what was typed.
        writeBox(session, *box);
    }
}

int ScriptedDialogPresenter::showMessage(std::string_view text, UINT /*type*/) {
    transcript_.write(std::string(indent()) + "Message: " + std::string(text));
    // Nothing waits for an answer: the message is written and IDOK is returned whatever buttons
    // the type asks for.
    return IDOK;
}

void ScriptedDialogPresenter::showHelp(const HelpDisplay& help) {
    std::string heading;
    switch (help.style) {
        case HelpStyle::ContextMenu:
            heading = "What's This?";
            break;
        case HelpStyle::Popup:
            heading = "Help";
            break;
        case HelpStyle::Contents:
            heading = "Help contents";
            break;
        case HelpStyle::Topic:
            heading = "Help topic";
            break;
    }
    // A context id of 0 and an empty title are left out. With id 12 and the title "Loads", a topic
    // is headed "Help topic 12: Loads".
    if (help.contextId != 0) {
        heading += " " + std::to_string(help.contextId);
    }
    if (!help.title.empty()) {
        heading += ": " + help.title;
    }
    const std::string lineStart = std::string(indent()) + "  ";
    std::string text = std::string(indent()) + heading;
    std::size_t start = 0;
    // The second condition keeps an empty text from adding a blank line under the heading. Empty
    // lines within the text are written without indentation.
    while (start <= help.text.size() && !help.text.empty()) {
        std::size_t end = help.text.find('\n', start);
        if (end == std::string::npos) {
            end = help.text.size();
        }
        const std::string_view line = std::string_view(help.text).substr(start, end - start);
        text += line.empty() ? std::string("\n") : lineStart + std::string(line);
        start = end + 1;
    }
    transcript_.write(text);
}

}  // namespace fennimar
