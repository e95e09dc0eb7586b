// SPDX-License-Identifier: MIT
// What a Windows screen reader finds of the running window through UI Automation, read from outside
// the process as a screen reader reads it: the tree before any edit, the events while the worked
// example is typed (focus, text changes), the pictures and fields described after it, and the
// feedback box F1 opens. Each check compares a table and prints what differs. The keys are sent
// with SendInput to the window in the foreground, the calculator started beside this program in
// the same Wine prefix (tests/ui/uia_test.sh).
//
// Only what Wine 10's client implements is asked: properties through GetCurrentPropertyValueEx, the
// tree through a walker over the true condition, and focus and automation events; never the focused
// element (Wine answers with the desktop), values or patterns. No rectangle is compared, so the
// client's DPI awareness does not matter.
//
// usage: uia_client.exe (exit 0: every check held; 1: one failed; 77: no UI Automation client here)
#include "ui/feedback_settings.h"

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <mutex>
#include <regex>
#include <string>
#include <uiautomation.h>
#include <utility>
#include <vector>
#include <windows.h>

namespace {

// The window's texts as a screen reader hears them, kept here on purpose beside ui/texts.h.
const std::wstring kTitle = L"Расчет режимов резания";
const std::wstring kFeedbackTitle = L"Обратная связь";
const std::vector<std::wstring> kTabOrder = {L"Диаметр фрезы",    L"Кол-во зубьев",    L"Подача на зуб",
                                             L"Скорость резания", L"Обороты шпинделя", L"Подача минутная"};
using Table = std::map<std::wstring, std::wstring>;
// As tests/ui/atspi_test.py has them.
const Table kUnits = {{L"Диаметр фрезы", L"мм"}, {L"Кол-во зубьев", L"шт"},        {L"Скорость резания", L"м/мин"},
                      {L"Подача на зуб", L"мм"}, {L"Обороты шпинделя", L"об/мин"}, {L"Подача минутная", L"мм/мин"}};
const Table kPicturesAfterExample = {{L"Скорость резания", L"введено"},
                                     {L"Подача на зуб", L"введено"},
                                     {L"Обороты шпинделя", L"вычислено"},
                                     {L"Подача минутная", L"вычислено"}};
const Table kFieldsAfterExample = {{L"Диаметр фрезы", L"мм"},
                                   {L"Кол-во зубьев", L"шт"},
                                   {L"Скорость резания", L"м/мин, введено"},
                                   {L"Подача на зуб", L"мм, введено"},
                                   {L"Обороты шпинделя", L"об/мин, вычислено"},
                                   {L"Подача минутная", L"мм/мин, вычислено"}};

std::string utf8(const std::wstring& text)
{
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), bytes.data(), size, nullptr, nullptr);
    return bytes;
}

std::wstring wide(const char* text)
{
    const int size = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    std::wstring result(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text, -1, result.data(), size);
    result.resize(static_cast<std::size_t>(size) - 1);
    return result;
}

void say(const std::wstring& line)
{
    const std::string bytes = utf8(line + L"\n");
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    std::fflush(stdout);
}

bool g_failed = false;

template<class T>
std::wstring shown(const T& value)
{
    return value;
}

std::wstring shown(bool value)
{
    return value ? L"yes" : L"no";
}

// One check: the table found against the table expected, row by row.
template<class Map>
void check(const wchar_t* what, const Map& found, const Map& expected)
{
    if (found == expected) {
        say(std::wstring(L"ok: ") + what);
        return;
    }
    g_failed = true;
    say(std::wstring(L"FAIL: ") + what);
    for (const auto& [key, value] : expected) {
        const auto it = found.find(key);
        say(L"  expected " + key + L" → " + shown(value) + L", found " +
            (it == found.end() ? std::wstring(L"nothing") : shown(it->second)));
    }
    for (const auto& [key, value] : found) {
        if (expected.find(key) == expected.end()) {
            say(L"  unexpected " + key + L" → " + shown(value));
        }
    }
}

void checkList(const wchar_t* what, const std::vector<std::wstring>& found, const std::vector<std::wstring>& expected)
{
    std::wstring line;
    for (const std::wstring& item : found) {
        line += (line.empty() ? L"" : L", ") + item;
    }
    if (found == expected) {
        say(std::wstring(L"ok: ") + what + L": " + line);
        return;
    }
    g_failed = true;
    std::wstring wanted;
    for (const std::wstring& item : expected) {
        wanted += (wanted.empty() ? L"" : L", ") + item;
    }
    say(std::wstring(L"FAIL: ") + what + L": found [" + line + L"], expected [" + wanted + L"]");
}

[[noreturn]] void fatal(const std::wstring& message, HRESULT result)
{
    wchar_t code[16];
    std::swprintf(code, 16, L"0x%08lx", static_cast<unsigned long>(result));
    say(L"FAIL: " + message + L" (" + code + L")");
    std::exit(1);
}

template<class T>
class Ptr
{
public:
    Ptr() = default;
    Ptr(const Ptr& other)
        : m_p(other.m_p)
    {
        if (m_p != nullptr) {
            m_p->AddRef();
        }
    }
    Ptr& operator=(const Ptr& other)
    {
        Ptr copy(other);
        std::swap(m_p, copy.m_p);
        return *this;
    }
    ~Ptr()
    {
        if (m_p != nullptr) {
            m_p->Release();
        }
    }
    T** out() { return &m_p; }
    T* operator->() const { return m_p; }
    T* get() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }

private:
    T* m_p = nullptr;
};

// What a screen reader reads of one element.
struct Element
{
    Ptr<IUIAutomationElement> element;
    int type = 0;
    std::wstring name;
    std::wstring description;
    bool focusable = false;
    bool focused = false;
};

VARIANT property(IUIAutomationElement* element, PROPERTYID id)
{
    VARIANT value;
    VariantInit(&value);
    const HRESULT result = element->GetCurrentPropertyValueEx(id, FALSE, &value);
    if (FAILED(result)) {
        fatal(L"reading property " + std::to_wstring(id), result);
    }
    return value;
}

std::wstring text(IUIAutomationElement* element, PROPERTYID id)
{
    VARIANT value = property(element, id);
    // Qt 6.8 gives an empty text as a null string.
    std::wstring result = value.vt == VT_BSTR && value.bstrVal != nullptr ? value.bstrVal : L"";
    VariantClear(&value);
    return result;
}

bool flag(IUIAutomationElement* element, PROPERTYID id)
{
    VARIANT value = property(element, id);
    const bool result = value.vt == VT_BOOL && value.boolVal != VARIANT_FALSE;
    VariantClear(&value);
    return result;
}

Element describe(IUIAutomationElement* raw)
{
    Element element;
    raw->AddRef();
    *element.element.out() = raw;
    VARIANT type = property(raw, UIA_ControlTypePropertyId);
    element.type = type.vt == VT_I4 ? type.lVal : 0;
    element.name = text(raw, UIA_NamePropertyId);
    element.description = text(raw, UIA_FullDescriptionPropertyId);
    element.focusable = flag(raw, UIA_IsKeyboardFocusablePropertyId);
    element.focused = flag(raw, UIA_HasKeyboardFocusPropertyId);
    return element;
}

std::wstring typeName(int type)
{
    switch (type) {
    case UIA_WindowControlTypeId:
        return L"Window";
    case UIA_EditControlTypeId:
        return L"Edit";
    case UIA_TextControlTypeId:
        return L"Text";
    case UIA_ImageControlTypeId:
        return L"Image";
    case UIA_HyperlinkControlTypeId:
        return L"Hyperlink";
    case UIA_ButtonControlTypeId:
        return L"Button";
    case UIA_GroupControlTypeId:
        return L"Group";
    default:
        return L"type " + std::to_wstring(type);
    }
}

std::wstring label(const Element& element)
{
    return typeName(element.type) + L" \"" + element.name + L"\"";
}

class Client
{
public:
    Client()
    {
        HRESULT result = CoCreateInstance(CLSID_CUIAutomation, nullptr, CLSCTX_INPROC_SERVER, IID_IUIAutomation,
                                          reinterpret_cast<void**>(m_automation.out()));
        if (result == REGDB_E_CLASSNOTREG) {
            say(L"skipped: this Wine has no UI Automation client (CUIAutomation is not registered)");
            std::exit(77);
        }
        if (FAILED(result)) {
            fatal(L"CoCreateInstance(CUIAutomation)", result);
        }
        Ptr<IUIAutomationCondition> all;
        m_automation->CreateTrueCondition(all.out());
        result = m_automation->CreateTreeWalker(all.get(), m_walker.out());
        if (FAILED(result)) {
            fatal(L"CreateTreeWalker", result);
        }
    }

    IUIAutomation* automation() const { return m_automation.get(); }

    Element fromWindow(HWND window) const
    {
        Ptr<IUIAutomationElement> element;
        const HRESULT result = m_automation->ElementFromHandle(window, element.out());
        if (FAILED(result)) {
            fatal(L"ElementFromHandle", result);
        }
        return describe(element.get());
    }

    // The element and everything below it.
    std::vector<Element> subtree(const Element& top) const
    {
        std::vector<Element> found {top};
        for (std::size_t i = 0; i < found.size(); ++i) {
            Ptr<IUIAutomationElement> child;
            m_walker->GetFirstChildElement(found[i].element.get(), child.out());
            while (child) {
                found.push_back(describe(child.get()));
                Ptr<IUIAutomationElement> next;
                m_walker->GetNextSiblingElement(child.get(), next.out());
                child = next;
            }
        }
        return found;
    }

private:
    Ptr<IUIAutomation> m_automation;
    Ptr<IUIAutomationTreeWalker> m_walker;
};

// The events as they arrive, on UI Automation's threads; the checks wait for what they expect. It
// outlives its registrations, which main removes before it returns, so it counts no references.
class Events : public IUIAutomationFocusChangedEventHandler, public IUIAutomationEventHandler
{
public:
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override
    {
        if (id == IID_IUnknown || id == IID_IUIAutomationFocusChangedEventHandler) {
            *object = static_cast<IUIAutomationFocusChangedEventHandler*>(this);
        } else if (id == IID_IUIAutomationEventHandler) {
            *object = static_cast<IUIAutomationEventHandler*>(this);
        } else {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE HandleFocusChangedEvent(IUIAutomationElement* sender) override
    {
        Element element = describe(sender);
        const std::lock_guard lock(m_mutex);
        focus.push_back(element);
        m_changed.notify_all();
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE HandleAutomationEvent(IUIAutomationElement* sender, EVENTID id) override
    {
        if (id == UIA_Text_TextChangedEventId) {
            Element element = describe(sender);
            const std::lock_guard lock(m_mutex);
            textChanged.push_back(element.name);
            m_changed.notify_all();
        }
        return S_OK;
    }

    // Waits, as long as it takes, until the events hold what is asked; says first what it waits
    // for, so that a run ended by its time-out names what never came.
    void waitFor(const std::wstring& what, const std::function<bool()>& arrived)
    {
        say(L"waiting for " + what);
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, arrived);
    }

    std::mutex& mutex() { return m_mutex; }

    // With the mutex held: the fields focused, in order, one focus change given twice counted once.
    std::vector<std::wstring> fieldsFocused() const
    {
        std::vector<std::wstring> names;
        for (const Element& element : focus) {
            if (element.type == UIA_EditControlTypeId && (names.empty() || names.back() != element.name)) {
                names.push_back(element.name);
            }
        }
        return names;
    }

    // With the mutex held: the windows focused, in order.
    std::vector<Element> windowsFocused() const
    {
        std::vector<Element> windows;
        for (const Element& element : focus) {
            if (element.type == UIA_WindowControlTypeId) {
                windows.push_back(element);
            }
        }
        return windows;
    }

    std::vector<Element> focus;
    std::vector<std::wstring> textChanged;

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
};

void press(WORD key, bool shift = false)
{
    std::vector<INPUT> inputs;
    auto add = [&inputs](WORD code, DWORD flags) {
        INPUT input {};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = code;
        input.ki.dwFlags = flags;
        inputs.push_back(input);
    };
    if (shift) {
        add(VK_SHIFT, 0);
    }
    add(key, 0);
    add(key, KEYEVENTF_KEYUP);
    if (shift) {
        add(VK_SHIFT, KEYEVENTF_KEYUP);
    }
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

void type(const std::wstring& keys)
{
    for (const wchar_t key : keys) {
        press(key == L'.' ? VK_OEM_PERIOD : static_cast<WORD>(key));
    }
}

std::map<std::wstring, std::wstring> descriptionsOf(const std::vector<Element>& elements, int type)
{
    std::map<std::wstring, std::wstring> found;
    for (const Element& element : elements) {
        if (element.type == type) {
            found[element.name] = element.description;
        }
    }
    return found;
}

// Before any edit: one window with the title; six fields named by their captions and described by
// their units; the four pictures not yet drawn, text named after their fields' captions with
// nothing to say; one link, the credit; the window and the fields alone take the keyboard focus.
void checkTreeBeforeEdits(const std::vector<Element>& tree)
{
    std::vector<std::wstring> windows;
    std::vector<std::wstring> links;
    std::map<std::wstring, std::wstring> captionTexts;
    std::map<std::wstring, bool> focusable;
    for (const Element& element : tree) {
        if (element.type == UIA_WindowControlTypeId) {
            windows.push_back(element.name);
        }
        if (element.type == UIA_HyperlinkControlTypeId) {
            links.push_back(element.name);
        }
        if (element.type == UIA_TextControlTypeId && kPicturesAfterExample.count(element.name) != 0) {
            captionTexts[element.name] += L"[" + element.description + L"]";
        }
        if (element.focusable) {
            focusable[label(element)] = true;
        }
    }
    checkList(L"windows", windows, {kTitle});
    check(L"fields: name → description", descriptionsOf(tree, UIA_EditControlTypeId), kUnits);
    // Each caption names a label and a picture, neither described.
    std::map<std::wstring, std::wstring> expectedCaptions;
    for (const auto& [name, said] : kPicturesAfterExample) {
        expectedCaptions[name] = L"[][]";
    }
    check(L"captions and undrawn pictures: name → [description] each", captionTexts, expectedCaptions);
    check(L"pictures drawn before any edit", descriptionsOf(tree, UIA_ImageControlTypeId), Table {});
    std::wstring credit = wide(millcalc::ui::kCreditText);
    credit.erase(0, credit.find_first_not_of(L' '));
    checkList(L"links", links, {credit});
    std::map<std::wstring, bool> expectedFocusable = {{L"Window \"" + kTitle + L"\"", true}};
    for (const std::wstring& field : kTabOrder) {
        expectedFocusable[L"Edit \"" + field + L"\""] = true;
    }
    check(L"elements that take the keyboard focus", focusable, expectedFocusable);
}

} // namespace

int main()
{
    if (FAILED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))) {
        say(L"FAIL: CoInitializeEx");
        return 1;
    }
    const HWND window = FindWindowW(nullptr, kTitle.c_str());
    if (window == nullptr) {
        say(L"FAIL: no window \"" + kTitle + L"\"");
        return 1;
    }
    Client client;
    const Element root = client.fromWindow(window);
    checkTreeBeforeEdits(client.subtree(root));

    Events events;
    HRESULT result = client.automation()->AddFocusChangedEventHandler(nullptr, &events);
    if (FAILED(result)) {
        fatal(L"AddFocusChangedEventHandler", result);
    }
    result = client.automation()->AddAutomationEventHandler(UIA_Text_TextChangedEventId, root.element.get(),
                                                            TreeScope_Subtree, nullptr, &events);
    if (FAILED(result)) {
        fatal(L"AddAutomationEventHandler(Text_TextChanged)", result);
    }

    // The worked example, the focus starting in D: 10, Tab, 4, Tab, 0.1, Tab, 100 in Vs, then Tab
    // on round to D. Each Tab brings one focus event on a field, waited for before the next keys.
    const auto tab = [&events](std::size_t count) {
        press(VK_TAB);
        events.waitFor(L"the focus event of Tab " + std::to_wstring(count),
                       [&] { return events.fieldsFocused().size() >= count; });
    };
    type(L"10");
    tab(1);
    type(L"4");
    tab(2);
    type(L"0.1");
    tab(3);
    {
        const std::lock_guard lock(events.mutex());
        events.textChanged.clear();
    }
    type(L"100");
    // The provider raises the text changes of these keys before the focus change of the Tab after
    // them, and the client is given them in that order.
    tab(4);
    {
        const std::lock_guard lock(events.mutex());
        const std::vector<std::wstring> rewritten = {kTabOrder[3], kTabOrder[4], kTabOrder[5]};
        std::map<std::wstring, bool> changed;
        std::map<std::wstring, bool> expected;
        for (const std::wstring& name : {kTabOrder[0], kTabOrder[1], kTabOrder[3], kTabOrder[4], kTabOrder[5]}) {
            changed[name] =
                std::find(events.textChanged.begin(), events.textChanged.end(), name) != events.textChanged.end();
            expected[name] = std::find(rewritten.begin(), rewritten.end(), name) != rewritten.end();
        }
        check(L"fields with text changes from the keys typed in Vs", changed, expected);
    }
    tab(5);
    tab(6);
    {
        const std::lock_guard lock(events.mutex());
        std::vector<std::wstring> expected(kTabOrder.begin() + 1, kTabOrder.end());
        expected.push_back(kTabOrder[0]);
        checkList(L"focus events of the fields, Tab after Tab from D", events.fieldsFocused(), expected);
    }

    const std::vector<Element> after = client.subtree(root);
    check(L"pictures after the worked example: name → description", descriptionsOf(after, UIA_ImageControlTypeId),
          kPicturesAfterExample);
    check(L"fields after the worked example: name → description", descriptionsOf(after, UIA_EditControlTypeId),
          kFieldsAfterExample);
    std::map<std::wstring, bool> focused;
    for (const Element& element : after) {
        if (element.type == UIA_EditControlTypeId) {
            focused[element.name] = element.focused;
        }
    }
    std::map<std::wstring, bool> expectedFocused;
    for (const std::wstring& field : kTabOrder) {
        expectedFocused[field] = field == kTabOrder[0];
    }
    check(L"fields with the keyboard focus", focused, expectedFocused);

    // F1 focuses the feedback box, which says its three lines and has one button, OK.
    const std::size_t windowsBefore = events.windowsFocused().size();
    press(VK_F1);
    events.waitFor(L"the focus event of a window after F1",
                   [&] { return events.windowsFocused().size() > windowsBefore; });
    Element box;
    {
        const std::lock_guard lock(events.mutex());
        box = events.windowsFocused().back();
    }
    checkList(L"the window F1 focuses", {box.name}, {kFeedbackTitle});
    const bool linesSaid = std::regex_match(box.description, std::wregex(LR"(ICQ \S+\ne-Mail \S+@\S+\nSite \S+)"));
    check(L"the feedback box's description holds its three lines",
          std::map<std::wstring, bool> {{box.description, linesSaid}},
          std::map<std::wstring, bool> {{box.description, true}});
    std::vector<std::wstring> buttons;
    for (const Element& element : client.subtree(box)) {
        if (element.type == UIA_ButtonControlTypeId) {
            buttons.push_back(element.name);
        }
    }
    checkList(L"the feedback box's buttons", buttons, {L"OK"});

    client.automation()->RemoveAllEventHandlers();
    say(g_failed ? L"FAIL" : L"ok");
    return g_failed ? 1 : 0;
}
