#pragma once

#include "services/export.h"

#include <QList>
#include <QMetaType>

namespace kiv {

/// Has Qt forget the meta-type \a metaTypeId when the library is unloaded. Thread-safe.
KIV_SERVICES_EXPORT void forgetMetaTypeAtUnload(int metaTypeId);

/// Registers \a T as Q_DECLARE_METATYPE() would, but so that Qt can forget it again. Qt keeps the
/// constructor and the destructor of a declared type from its first registration for good; were
/// the library loaded again at another address, Qt would call those of the old one.
template<typename T>
int registerMetaType(const char *typeName)
{
    const QByteArray name = QMetaObject::normalizedType(typeName);
    const bool isNew = QMetaType::type(name) == QMetaType::UnknownType;
    using Declared = QtPrivate::MetaTypeDefinedHelper<T, true>;
    const int metaTypeId = qRegisterNormalizedMetaType<T>(name, reinterpret_cast<T *>(quintptr(-1)),
                                                          typename Declared::DefinedType(0));
    if (isNew)
        forgetMetaTypeAtUnload(metaTypeId);
    return metaTypeId;
}

} // namespace kiv

#define KIV_METATYPE_ID_IMPL(TYPE, NAME) \
    static int qt_metatype_id() \
    { \
        static QBasicAtomicInt metaTypeId = Q_BASIC_ATOMIC_INITIALIZER(0); \
        if (const int known = metaTypeId.loadAcquire()) \
            return known; \
        const int registered = kiv::registerMetaType<TYPE>(NAME); \
        metaTypeId.storeRelease(registered); \
        return registered; \
    }

/// Q_DECLARE_METATYPE() for a type that the library registers. Its QList is registered the same way
/// when Qt first asks for it. That goes through QMetaTypeId2, because Qt's own QMetaTypeId of a
/// QList marks the list as declared, which Qt never forgets, and because a host may still write
/// Q_DECLARE_METATYPE() for the QList, as it could before.
#define KIV_DECLARE_METATYPE(TYPE) \
    template<> \
    struct QMetaTypeId<TYPE> \
    { \
        enum { Defined = 1 }; \
        KIV_METATYPE_ID_IMPL(TYPE, #TYPE) \
    }; \
    template<> \
    struct QMetaTypeId2<QList<TYPE>> \
    { \
        enum { Defined = 1, IsBuiltIn = false }; \
        KIV_METATYPE_ID_IMPL(QList<TYPE>, "QList<" #TYPE ">") \
    };
