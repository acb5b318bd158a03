// Script steps that know the configuration dialog and the UI library: the
// page tree, the page shown, item lists, the language module's strings and the
// help window.
#pragma once

#include "ScriptCommands.h"

#include <cfgp/CfgResource.h>

#include <string>
#include <vector>

// The page tree of the configuration dialog.
inline constexpr int kPageTreeID = IDC_CONFIG_TREE;

// Selects the tree item whose page was made from that template, as a click.
CAutoResult SelectPageByTemplate(CScriptContext& ctx, int nTemplateID);
// Waits until the page shown was made from that template.
CAutoResult ExpectShownPage(CScriptContext& ctx, int nTemplateID);
// A list's column-0 texts in order, or a tree's top-level texts.
CAutoValue<std::vector<std::string>> ReadControlItems(CScriptContext& ctx, int nID);
// The string of the current language module, or "" when absent.
std::string LoadLanguageString(unsigned nStringID);
// Waits until the help window shows that topic.
CAutoResult ExpectHelpTopic(CScriptContext& ctx, unsigned nTopic);
