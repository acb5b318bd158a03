// What Load and LoadReport read of every value that Save writes, kept for
// Save's merge of three versions: the value as its store held it when it was
// read (uncut, or absent), and what Save would write for it from the record
// as Load left it. At Save a value is written as the record gives it when
// that differs from what the loaded record gave (the user changed the field),
// and otherwise only where its store still holds what was read: a value that
// another process changed meanwhile keeps that process's value. Where nobody
// touched it, Save writes it as it always did ("Ask" for a stored "ask").
//
// Each key is compared on its own: of the keys that share a flag word, only
// those whose text or number the user's bits change count as changed.
#pragma once

#include "ReportObject.h"
#include "SaveSteps.h"

#include <optional>
#include <string>
#include <vector>

// A profile key.
struct SLoadedText {
    std::optional<std::string> stored; // the key's text, uncut; nothing when absent
    std::string written;               // Save's text for it from the loaded record
};

// A 32-bit per-user value.
struct SLoadedNumber {
    // What basGetDWORDValue gave: 0 with the value, ERROR_FILE_NOT_FOUND,
    // ERROR_INVALID_DATA, or a read failure (which a store never matches
    // again, so that only a field the user changed is written then).
    DWORD dwResult = 0;
    DWORD dwValue = 0;
    std::optional<DWORD> written; // Save's number from the loaded record; nothing: deleted
};

class CLoadedValues {
public:
    // Reads what the stores hold for every value of the save steps, each
    // once. Load fills the record from this same read, so that what Save
    // compares with is what the dialog showed.
    void ReadStores();
    // What Save writes for each value from record, the record as loaded.
    void KeepWritten(const SSavedRecord& record);

    // What was read of a profile key or a per-user value that Save writes;
    // null for one it does not write.
    const SLoadedText* FindText(const SCfgKey& key) const;
    const SLoadedNumber* FindNumber(const SCfgKey& key) const;

    // The profile key or per-user value of save step index.
    const SLoadedText& Text(std::size_t step) const { return m_texts[step]; }
    const SLoadedNumber& Number(std::size_t step) const { return m_numbers[step]; }
    const SLoadedNumber& Confirm(int index) const { return m_confirm[index]; }

private:
    std::vector<SLoadedText> m_texts;     // by step, for Profile steps
    std::vector<SLoadedNumber> m_numbers; // by step, for per-user steps
    SLoadedNumber m_confirm[CFP_CONFIRM_COUNT];
};

// The report object's properties, in the order SaveReport writes them
// (CfgDataReport.cpp), as LoadReport read them.
struct SLoadedReport {
    // True: stored holds the properties as the object lists them, uncut, an
    // absent one as nothing. False, for a storage module that cannot list
    // properties: as read by name, cut to the field, an absent one as its
    // default.
    bool bListed = false;
    std::optional<std::string> stored[CFP_REPORT_PROPERTY_COUNT];
    std::string written[CFP_REPORT_PROPERTY_COUNT];
};
