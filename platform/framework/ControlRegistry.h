// The registered window classes of controls (see ControlClass.h).
#pragma once

#include <framework/ControlClass.h>

class CControlRegistry {
public:
    struct Entry {
        ControlClassFactory factory;
        ControlObjectFactory objectFactory;
    };
    // The class of that name (letter case ignored), or null.
    static const Entry* Find(const std::string& className);
    static void Register(const std::string& className, Entry entry);
};

// The object factory of a class, empty for an unknown one.
ControlObjectFactory AfxControlObjectFactory(const std::string& className);
