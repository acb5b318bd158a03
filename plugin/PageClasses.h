// The plug-in's page classes by template ID: the one table that knows every
// page of the configuration dialog. Adding a page class is one row there and
// the include of its header.
#pragma once

// Registers the table as the page classes of the dialog's factory
// (PageRegistry.h). The plug-in does so when it is loaded; a test that builds
// the dialog itself does so first.
void RegisterCfgPageClasses();
