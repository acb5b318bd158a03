// CObject and run-time class information.
//
// As on the target system, a class that declares DECLARE_DYNAMIC(Class) and
// defines IMPLEMENT_DYNAMIC(Class, Base) carries a CRuntimeClass record with
// its name and its base, so that GetRuntimeClass()->m_lpszClassName names the
// most derived such class and IsKindOf walks the chain. Classes without the
// macros report the nearest base that has them. There is no dynamic creation
// and no serialisation: nothing in the product uses them.
#pragma once

#include <win32/WinTypes.h>

struct CRuntimeClass {
    LPCSTR m_lpszClassName;
    int m_nObjectSize;
    const CRuntimeClass* m_pBaseClass;

    // True when this class is pBaseClass or derives from it.
    BOOL IsDerivedFrom(const CRuntimeClass* pBaseClass) const;
};

#define RUNTIME_CLASS(class_name) (class_name::GetThisClass())

#define DECLARE_DYNAMIC(class_name)                                                                \
public:                                                                                            \
    static const CRuntimeClass* GetThisClass();                                                    \
    const CRuntimeClass* GetRuntimeClass() const override;

#define IMPLEMENT_DYNAMIC(class_name, base_class_name)                                             \
    const CRuntimeClass* class_name::GetThisClass() {                                              \
        static const CRuntimeClass rc = {#class_name, static_cast<int>(sizeof(class_name)),        \
                                         RUNTIME_CLASS(base_class_name)};                          \
        return &rc;                                                                                \
    }                                                                                              \
    const CRuntimeClass* class_name::GetRuntimeClass() const {                                     \
        return GetThisClass();                                                                     \
    }

class CObject {
public:
    virtual ~CObject() = default;

    static const CRuntimeClass* GetThisClass();
    virtual const CRuntimeClass* GetRuntimeClass() const;
    // True when the object's class is pClass or derives from it.
    BOOL IsKindOf(const CRuntimeClass* pClass) const;

protected:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};
