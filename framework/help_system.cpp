// WinHelpA of our host: topics of the help files in the modules' resource folders.
#include <algorithm>

#include "framework/dialog_framework.h"
#include "framework/help_file.h"
#include "framework/help_map.h"
#include "framework/text_file.h"
#include "framework/window_handles.h"

namespace fennimar {
namespace {

constexpr std::string_view noTopicText = "No help topic is associated with this item.";

// Changes ASCII letters only. Results serve for comparison, so messages and paths keep the
// spelling they came with.
std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return text;
}

// "poleline", "poleline.hlp" or "some/where/poleline.hlp" all name the help file "poleline".
std::string helpFileBaseName(std::string_view helpFile) {
    // filename() drops the folders; a name ending in a separator becomes empty, which winHelp
    // reports as no help file.
    std::string name = std::filesystem::path(helpFile).filename().string();
    constexpr std::string_view extension = ".hlp";
    // A name that is just ".hlp" is kept whole. "Poleline.HLP" loses its last four characters and
    // gives "Poleline".
    if (name.size() > extension.size()) {
        if (lowered(name.substr(name.size() - extension.size())) == extension) {
            name.resize(name.size() - extension.size());
        }
    }
    return name;
}

// The file of that name in the folder, its case ignored as the platform ignores it.
std::optional<std::filesystem::path> findHelpFile(const std::filesystem::path& folder,
                                                  const std::string& fileName) {
    const std::string wanted = lowered(fileName);
    std::error_code error;
    // The error_code overloads keep a missing or unreadable folder from throwing; the loop ends
    // and nothing is found. A directory with the wanted name is passed over.
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        if (lowered(entry->path().filename().string()) == wanted && entry->is_regular_file(error)) {
            return entry->path();
        }
    }
    return std::nullopt;
}

HelpDisplay topicDisplay(HelpStyle style, std::string_view helpFile, const HelpTopic& topic) {
    return {style, std::string(helpFile), topic.contextId, topic.title, topic.text};
}

// Context id 0 and an empty title tell the presenter that no topic was found.
HelpDisplay noticeDisplay(HelpStyle style, std::string_view helpFile, std::string text) {
    return {style, std::string(helpFile), 0, {}, std::move(text)};
}

HelpDisplay contentsDisplay(std::string_view helpFile, const HelpFile& file) {
    // Sorts pointers, so the topics stay in file order and are not copied. Equal titles keep their
    // file order; the comparison is by character value, so "Zone" comes before "area".
    std::vector<const HelpTopic*> index(file.topics.size());
    std::transform(file.topics.begin(), file.topics.end(), index.begin(),
                   [](const HelpTopic& topic) { return &topic; });
    std::stable_sort(index.begin(), index.end(),
                     [](const HelpTopic* a, const HelpTopic* b) { return a->title < b->title; });
    std::string text = file.contents.text;
    if (!index.empty()) {
        // The blank line separates the index from the contents text and is left out when there is
        // none. Text "Welcome" with topics "Weight" and "Area" gives "Welcome", a blank line,
        // "Index:", "  Area", "  Weight".
        text += text.empty() ? "Index:" : "\n\nIndex:";
        for (const HelpTopic* topic : index) {
            text += "\n  " + topic->title;
        }
    }
    return {HelpStyle::Contents, std::string(helpFile), 0, file.contents.title, std::move(text)};
}

// The topic of a context id, or the notice that the file has none.
HelpDisplay contextDisplay(HelpStyle style, std::string_view helpFile, const HelpFile& file,
                           DWORD contextId) {
    // Id 0 always ends in the notice, since the parser accepts no topic with that id.
    if (const HelpTopic* topic = file.findTopic(contextId)) {
        return topicDisplay(style, helpFile, *topic);
    }
    return noticeDisplay(style, helpFile,
                         "The help file " + std::string(helpFile) + " has no topic " +
                             std::to_string(contextId) + ".");
}

}  // namespace

// Loads the help files of the loaded modules. A file that cannot be read or parsed adds a line to
// problems and the rest still load.
DialogFramework::ModuleHelpFiles DialogFramework::moduleHelpFiles() const {
    constexpr std::string_view kExtension = ".hlp.txt";
    ModuleHelpFiles found;
    for (const auto& module : modules_) {
        if (!module->loaded || module->resourceFolder.empty()) {
            continue;
        }
        std::vector<std::filesystem::path> paths;
        std::error_code error;
        for (std::filesystem::directory_iterator entry(module->resourceFolder, error), end;
             !error && entry != end; entry.increment(error)) {
            const std::string name = entry->path().filename().string();
            // The name must be longer than the extension, so a file called just ".hlp.txt" is not
            // taken.
            if (name.size() > kExtension.size() &&
                lowered(name.substr(name.size() - kExtension.size())) == kExtension &&
                entry->is_regular_file(error)) {
                paths.push_back(entry->path());
            }
        }
        // Directory iteration has no fixed order; sorting makes the order of files and problems
        // within a module repeatable.
        std::sort(paths.begin(), paths.end());
        for (const std::filesystem::path& path : paths) {
            const std::string fileName = path.filename().string();
            const std::optional<std::string> text = readTextFile(path);
            if (!text) {
                found.problems.push_back("Cannot read the help file " + fileName + ".");
                continue;
            }
            HelpFileResult parsed = parseHelpFile(*text, fileName);
            if (!parsed.file) {
                found.problems.push_back(parsed.error);
                continue;
            }
            // "poleline.hlp.txt" has 16 characters; cutting the 8 of the extension leaves
            // "poleline".
            found.files.push_back(
                {fileName.substr(0, fileName.size() - kExtension.size()), std::move(*parsed.file)});
        }
    }
    return found;
}

// Starts with the resource search order and appends the loaded modules it lacks, so help is found
// in those too but with lower priority. The handles point to objects owned by modules_.
std::vector<HINSTANCE> DialogFramework::helpSearchOrder() const {
    std::vector<HINSTANCE> order = resourceSearchOrder();
    for (const auto& module : modules_) {
        if (module->loaded && std::find(order.begin(), order.end(), module.get()) == order.end()) {
            order.push_back(module.get());
        }
    }
    return order;
}

// Finds, reads and parses the file on each call, then shows what the command asks for. TRUE means
// something was shown, even a notice that there is no topic, or that HELP_QUIT was given; failures
// over the file show a message and return FALSE.
BOOL DialogFramework::winHelp(HWND window, const char* helpFile, UINT command, ULONG_PTR data) {
    // Answered before the file name is looked at, because quitting needs no file and must not
    // raise a message about one.
    if (command == HELP_QUIT) {
        return TRUE;
    }
    // Other commands are turned down silently before any file is searched for. A new command must
    // be added both here and to the switch below.
    if (command != HELP_CONTEXTMENU && command != HELP_WM_HELP && command != HELP_FINDER &&
        command != HELP_CONTENTS && command != HELP_CONTEXT && command != HELP_CONTEXTPOPUP) {
        return FALSE;
    }
    // A string_view must not be built from a null pointer; null becomes an empty name and gets the
    // message below.
    const std::string_view fileName = helpFile == nullptr ? std::string_view() : helpFile;
    const std::string baseName = helpFileBaseName(fileName);
    if (baseName.empty()) {
        showMessage("No help file is available.", MB_ICONEXCLAMATION);
        return FALSE;
    }
    std::optional<std::filesystem::path> path;
    // The first module holding the file wins. If that file then fails to read or parse, the call
    // fails; later modules are not tried.
    for (HINSTANCE module : helpSearchOrder()) {
        if (!module->resourceFolder.empty()) {
            path = findHelpFile(module->resourceFolder, baseName + ".hlp.txt");
        }
        if (path) {
            break;
        }
    }
    if (!path) {
        showMessage("Cannot find the help file " + baseName + ".", MB_ICONEXCLAMATION);
        return FALSE;
    }
    const std::optional<std::string> text = readTextFile(*path);
    if (!text) {
        showMessage("Cannot read the help file " + baseName + ".", MB_ICONEXCLAMATION);
        return FALSE;
    }
    HelpFileResult parsed = parseHelpFile(*text, baseName + ".hlp.txt");
    if (!parsed.file) {
        // The parser's message already names the file and line, so it is shown as it is.
        showMessage(parsed.error, MB_ICONEXCLAMATION);
        return FALSE;
    }
    const HelpFile& file = *parsed.file;

    switch (command) {
        case HELP_CONTEXTMENU:
        case HELP_WM_HELP: {
            const HelpStyle style =
                command == HELP_CONTEXTMENU ? HelpStyle::ContextMenu : HelpStyle::Popup;
            // For these two commands the window is the control asking and data is the address of
            // its help map.
            const HWND control = liveWindow(window);
            // The platform passes the help map through the call's integer argument.
            // NOLINTNEXTLINE(performance-no-int-to-ptr,cppcoreguidelines-pro-type-reinterpret-cast)
            const auto* map = reinterpret_cast<const DWORD*>(data);
            // No live window, a null map and a control not in the map all lead to the general
            // notice. A mapped id without a topic gets the notice naming that id instead.
            const std::optional<DWORD> contextId =
                control == nullptr ? std::nullopt : helpContextOf(map, control->controlId);
            showHelp(contextId ? contextDisplay(style, fileName, file, *contextId)
                               : noticeDisplay(style, fileName, std::string(noTopicText)));
            return TRUE;
        }
        case HELP_FINDER:
        case HELP_CONTENTS:
            showHelp(contentsDisplay(fileName, file));
            return TRUE;
        case HELP_CONTEXT:
        case HELP_CONTEXTPOPUP:
            // Here data is the context id itself, cut to the 32 bits of a DWORD. The two commands
            // differ just in the style handed to the presenter.
            showHelp(contextDisplay(command == HELP_CONTEXT ? HelpStyle::Topic : HelpStyle::Popup,
                                    fileName, file, static_cast<DWORD>(data)));
            return TRUE;
        // Not reached, as the test near the top lets through exactly the commands listed above.
        default:
            return FALSE;
    }
}

}  // namespace fennimar
