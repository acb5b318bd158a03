// Expectations about what the user sees, with one failure text for all of
// them: "control 1043: expected checked, found unchecked". The automation's
// Expect steps and the host's "expect" command build their checks on these,
// so a failed check reads the same wherever it was made.
#pragma once

#include <framework/AutoResult.h>

#include <string>

// "control 1043": the subject of an expectation about a control.
std::string AfxControlSubject(int nID);
// "<subject>: expected <expected>, found <found>"; without a subject
// "expected <expected>, found <found>".
CAutoResult AfxExpectFailure(const std::string& subject, const std::string& expected,
                             const std::string& found);
// Checks a reading of a state that is on or off, named pszOn and pszOff in
// the failure. A reading that failed is passed on as it is.
CAutoResult AfxExpectState(const std::string& subject, const CAutoValue<bool>& reading, bool bWant,
                           const char* pszOn, const char* pszOff);

// Checks a reading against want; name(value) says how a value reads in the
// failure. A reading that failed is passed on as it is.
template <typename T, typename Name>
CAutoResult AfxExpectValue(const std::string& subject, const CAutoValue<T>& reading, const T& want,
                           Name name) {
    if (!reading)
        return reading;
    if (reading.value == want)
        return CAutoResult::Ok();
    return AfxExpectFailure(subject, name(want), name(reading.value));
}
