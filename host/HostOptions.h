// The command line of cfgp-host.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct CHostOptions {
    std::optional<std::string> home; // --home: the program folder (TARVO_HOME)
    std::uint32_t dwFlags = 0x1;     // --flags
    std::uint32_t nInitialPage = 0;  // --page
    std::optional<std::string> script;
    bool bNoInit = false;     // --no-init: cfpDoConfig without cfpInitLibrary
    bool bNullParams = false; // --null-params: cfpDoConfig(nullptr)
    bool bHelp = false;
};

// Parses argv. False with a one-line reason on bad usage.
bool ParseHostOptions(int argc, char** argv, CHostOptions& out, std::string& error);

// Decimal or 0x-hex, unsigned 32-bit, nothing else.
bool ParseHostNumber(const std::string& text, std::uint32_t& value);

extern const char* const g_pszHostUsage;
