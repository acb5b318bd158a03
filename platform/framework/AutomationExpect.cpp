// Expectations about what the user sees (AutoExpect.h), and the automation's
// Expect steps built on them.
#include <framework/AutoExpect.h>
#include <framework/Automation.h>

// Compares one reading of a control with the wanted value and words any mismatch for the user. The
// Expect steps pass the reading on unopened, together with a function that puts a value into
// words, and leave the comparison to AfxExpectValue.
std::string AfxControlSubject(int nID) {
    return "control " + std::to_string(nID);
}

// Gives, for example, "control 12: expected checked, found unchecked". An empty subject drops the
// colon as well.
CAutoResult AfxExpectFailure(const std::string& subject, const std::string& expected,
                             const std::string& found) {
    return CAutoResult::Fail((subject.empty() ? std::string() : subject + ": ") + "expected " +
                             expected + ", found " + found);
}

CAutoResult AfxExpectState(const std::string& subject, const CAutoValue<bool>& reading, bool bWant,
                           const char* pszOn, const char* pszOff) {
    // The same two words describe the wanted and the found state, so both halves of a message
    // match.
    return AfxExpectValue(subject, reading, bWant,
                          [pszOn, pszOff](bool b) { return std::string(b ? pszOn : pszOff); });
}

CAutoResult CAutomation::ExpectChecked(int nID, bool bChecked) {
    return AfxExpectState(AfxControlSubject(nID), IsChecked(nID), bChecked, "checked", "unchecked");
}

CAutoResult CAutomation::ExpectEnabled(int nID, bool bEnabled) {
    return AfxExpectState(AfxControlSubject(nID), IsEnabled(nID), bEnabled, "enabled", "disabled");
}

CAutoResult CAutomation::ExpectVisible(int nID, bool bVisible) {
    return AfxExpectState(AfxControlSubject(nID), IsVisible(nID), bVisible, "visible", "hidden");
}

CAutoResult CAutomation::ExpectText(int nID, const std::string& text) {
    // The quotes keep an empty text or outer spaces visible in the message.
    return AfxExpectValue(AfxControlSubject(nID), GetText(nID), text,
                          [](const std::string& s) { return "\"" + s + "\""; });
}
