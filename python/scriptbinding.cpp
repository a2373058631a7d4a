#pragma push_macro("slots")
#undef slots
#include <pybind11/embed.h>
#pragma pop_macro("slots")

#include "scriptbinding.h"

#include "pythonengine.h"
#include "pythonveskobject.h"
#include "pythonveskobjectawg.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QMetaMethod>
#include <QPointer>
#include <QThread>

#include <cmath>
#include <functional>
#include <string>

namespace py = pybind11;

namespace {

// Handle for any QObject that is not one of the two script objects; its QPointer turns null when
// the object is deleted, which alive() then reports as a Python error.
struct ObjectHandle
{
    QPointer<QObject> object;
};

// Handle for the console's PythonVeskObject, so Python sees its fixed methods instead of the
// generic attribute lookup.
struct VeskHandle
{
    QPointer<PythonVeskObject> object;
};

// Handle for the generator's PythonVeskObjectAWG, likewise given its own fixed methods.
struct AwgHandle
{
    QPointer<PythonVeskObjectAWG> object;
};

// Widgets belong to the GUI thread, and a console that closed has deleted
// its objects: neither may be reached from a script then.
template <class T>
T *alive(const QPointer<T> &object)
{
    // The thread is checked before the pointer, so a call from another thread fails even while the
    // object exists; pybind11 turns std::runtime_error into a Python RuntimeError.
    if (QThread::currentThread() != QCoreApplication::instance()->thread())
        throw std::runtime_error("Qt objects can only be used from the program's main thread");
    if (!object)
        throw std::runtime_error("the object no longer exists");
    return object.data();
}

double finiteNumber(double value)
{
    // Rejects NaN and both infinities before they reach a setter; the script sees a ValueError.
    if (!std::isfinite(value))
        throw py::value_error("the value must be a finite number");
    return value;
}

unsigned long notNegative(long long value)
{
    // A negative wait is refused before the cast, which would otherwise turn -1 into the largest
    // unsigned long.
    if (value < 0)
        throw py::value_error("the time must not be negative");
    return static_cast<unsigned long>(value);
}

// Unwraps any of the three handle types to its QObject and None to null; each unwrap goes through
// alive(), so a deleted object raises RuntimeError, while a value of any other type raises
// TypeError, the only error fromPython catches to report a mismatch.
QObject *objectOf(py::handle handle)
{
    if (handle.is_none())
        return nullptr;
    if (py::isinstance<ObjectHandle>(handle))
        return alive(handle.cast<ObjectHandle &>().object);
    if (py::isinstance<VeskHandle>(handle))
        return alive(handle.cast<VeskHandle &>().object);
    if (py::isinstance<AwgHandle>(handle))
        return alive(handle.cast<AwgHandle &>().object);
    throw py::type_error("a Qt object or None was expected");
}

// An invalid QVariant gives None, QObject pointers are wrapped (a null one becomes None through
// wrap), every integer kind becomes a Python int through toLongLong, and other types fall back to
// text when QVariant can give one, else None.
py::object toPython(const QVariant &value)
{
    if (!value.isValid())
        return py::none();
    const int type = value.userType();
    if (QMetaType::typeFlags(type) & QMetaType::PointerToQObject)
        return ScriptBinding::wrap(value.value<QObject *>());
    switch (type) {
    case QMetaType::Bool:
        return py::bool_(value.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::LongLong:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return py::int_(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return py::float_(value.toDouble());
    case QMetaType::QStringList: {
        py::list texts;
        for (const QString &text : value.toStringList())
            texts.append(py::cast(text));
        return std::move(texts);
    }
    default:
        break;
    }
    // For example a QByteArray arrives in Python as a str.
    if (value.canConvert<QString>())
        return py::cast(value.toString());
    return py::none();
}

// A Python value as a Qt value of `type`; false when it does not fit.
bool fromPython(py::handle handle, int type, QVariant &result)
{
    // A QObject pointer parameter accepts None or a handle whose object inherits the parameter's
    // class; when Qt has no meta-object for that type, any object passes.
    if (QMetaType::typeFlags(type) & QMetaType::PointerToQObject) {
        QObject *object = nullptr;
        try {
            object = objectOf(handle);
        } catch (py::type_error &) {
            return false;
        }
        const QMetaObject *wanted = QMetaType::metaObjectForType(type);
        if (object && wanted && !object->metaObject()->inherits(wanted))
            return false;
        // This constructor copies the pointer value itself into a variant of the exact pointer
        // type the method expects.
        result = QVariant(type, &object);
        return true;
    }
    switch (type) {
    case QMetaType::Bool:
        // Any Python value fits a bool, judged by its truth, so 0, "" and [] give false.
        result = QVariant(PyObject_IsTrue(handle.ptr()) == 1);
        return true;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort: {
        // Python's bool is a subclass of int, so True passes here as 1.
        if (!PyLong_Check(handle.ptr()))
            return false;
        int overflow = 0;
        const long long number = PyLong_AsLongLongAndOverflow(handle.ptr(), &overflow);
        // Integers beyond long long are refused rather than wrapped; the final convert narrows to
        // the parameter's own integer type and its result decides.
        if (overflow)
            return false;
        result = QVariant(qlonglong(number));
        return result.convert(type);
    }
    case QMetaType::Double:
    case QMetaType::Float:
        // An int is accepted where a float is wanted; PyFloat_AsDouble can still fail on a huge
        // int, and clearing that error lets invoke try the next overload without a pending Python
        // error.
        if (!PyFloat_Check(handle.ptr()) && !PyLong_Check(handle.ptr()))
            return false;
        result = QVariant(PyFloat_AsDouble(handle.ptr()));
        if (PyErr_Occurred()) {
            PyErr_Clear();
            return false;
        }
        return result.convert(type);
    case QMetaType::QString:
        if (!PyUnicode_Check(handle.ptr()))
            return false;
        result = QVariant(handle.cast<QString>());
        return true;
    default:
        // Other parameter types are never matched, so methods taking them cannot be called from a
        // script.
        return false;
    }
}

// Deleting through a script would leave the window and the console with
// dangling pointers, so deletion is not offered.
bool offered(const QMetaMethod &method, const QByteArray &name)
{
    // Only public slots and Q_INVOKABLE methods count, never signals.
    return method.name() == name && method.access() == QMetaMethod::Public
           && (method.methodType() == QMetaMethod::Slot || method.methodType() == QMetaMethod::Method)
           && name != "deleteLater";
}

// Lets __getattr__ decide whether a name is callable before any call; which overload runs is
// settled later by invoke.
bool hasMethod(const QObject *object, const QByteArray &name)
{
    const QMetaObject *meta = object->metaObject();
    for (int i = 0; i < meta->methodCount(); ++i) {
        if (offered(meta->method(i), name))
            return true;
    }
    return false;
}

// Overloads are tried from the highest index down, so a subclass's method comes before a base
// class's; the first whose parameter count matches and whose every argument converts is called
// directly on this thread. Example: obj.f(3) against f(int) and f(QString) converts for int and
// calls it; obj.f("3") fails the int overload and runs the QString one.
py::object invoke(QObject *object, const QByteArray &name, const py::args &args)
{
    // QMetaMethod::invoke takes at most ten arguments, so a longer call matches no overload.
    constexpr int maxArguments = 10;
    const QMetaObject *meta = object->metaObject();
    for (int i = meta->methodCount() - 1; i >= 0; --i) {
        const QMetaMethod method = meta->method(i);
        if (!offered(method, name) || method.parameterCount() != int(args.size()) || args.size() > maxArguments)
            continue;
        QVariant values[maxArguments];
        bool fits = true;
        for (int j = 0; j < method.parameterCount() && fits; ++j)
            fits = fromPython(args[j], method.parameterType(j), values[j]);
        if (!fits)
            continue;
        // Entries left unfilled stay empty and mark the end of the argument list for invoke.
        QGenericArgument arguments[maxArguments];
        for (int j = 0; j < method.parameterCount(); ++j)
            arguments[j] = QGenericArgument(QMetaType::typeName(method.parameterType(j)), values[j].data());
        QVariant result;
        QGenericReturnArgument returned;
        const int returnType = method.returnType();
        // A void method, or one whose return type Qt does not know, gets no return slot, so result
        // stays invalid and the call gives None.
        if (returnType != QMetaType::Void && returnType != QMetaType::UnknownType) {
            result = QVariant(returnType, nullptr);
            returned = QGenericReturnArgument(method.typeName(), result.data());
        }
        if (!method.invoke(object, Qt::DirectConnection, returned, arguments[0], arguments[1], arguments[2],
                           arguments[3], arguments[4], arguments[5], arguments[6], arguments[7], arguments[8],
                           arguments[9]))
            throw std::runtime_error("the call " + name.toStdString() + " failed");
        return toPython(result);
    }
    // Reached both when no method has that name and count and when every candidate's arguments
    // failed to convert.
    throw py::type_error(name.toStdString() + ": no public slot of " + meta->className()
                         + " takes these arguments");
}

py::object findChild(py::handle object, const QString &name)
{
    return ScriptBinding::wrap(PythonVeskObject::findNamedChild(objectOf(object), name));
}

py::object mainModule()
{
    return py::module_::import("__main__");
}

// What both script objects offer alike.
const char mainModuleDoc[] = "Returns the console's __main__ module, where scripts run.";
const char findChildDoc[] = "Returns the object's first descendant (None: the windows') with that name, or None.";

} // namespace

// Registered at build time, so wrap() can import _vesk by name from the embedded interpreter.
PYBIND11_EMBEDDED_MODULE(_vesk, m)
{
    // Properties and methods are reached as attributes; equality and hashing follow the wrapped
    // object's identity.
    py::class_<ObjectHandle>(m, "QObject")
        .def("className", [](ObjectHandle &h) { return QString::fromLatin1(alive(h.object)->metaObject()->className()); })
        .def("setProperty",
             [](ObjectHandle &h, const QString &name, py::handle value) {
                 QObject *object = alive(h.object);
                 const QMetaObject *meta = object->metaObject();
                 // Names are looked up as Latin-1, as Qt stores them; an absent property or a
                 // value fromPython cannot fit raises TypeError, while a read-only property passes
                 // here and write() then returns False.
                 const int index = meta->indexOfProperty(name.toLatin1().constData());
                 QVariant converted;
                 if (index < 0 || !fromPython(value, meta->property(index).userType(), converted))
                     throw py::type_error("no writable property " + name.toStdString() + " of that type");
                 return meta->property(index).write(object, converted);
             })
        .def("__getattr__",
             [](ObjectHandle &h, const QString &name) -> py::object {
                 QObject *object = alive(h.object);
                 const QByteArray key = name.toLatin1();
                 // A property wins over a method of the same name, so obj.x reads the property
                 // even when a slot x exists.
                 if (object->metaObject()->indexOfProperty(key.constData()) >= 0)
                     return toPython(object->property(key.constData()));
                 if (!hasMethod(object, key))
                     throw py::attribute_error(name.toStdString());
                 // The returned callable keeps only a guarded pointer and the name, so calling it
                 // after the object was deleted raises instead of touching freed memory; the
                 // overload is chosen anew at each call.
                 QPointer<QObject> guarded(object);
                 return py::cpp_function([guarded, key](py::args args) { return invoke(alive(guarded), key, args); });
             })
        .def("__eq__",
             [](ObjectHandle &h, py::handle other) {
                 // Two handles are equal when they guard the same object, whichever handle objects
                 // they are.
                 return py::isinstance<ObjectHandle>(other) && other.cast<ObjectHandle &>().object == h.object;
             })
        .def("__hash__", [](ObjectHandle &h) { return std::hash<const void *>()(h.object.data()); })
        .def("__repr__", [](ObjectHandle &h) {
            // repr skips alive(), so printing a stale handle never raises.
            if (!h.object)
                return QStringLiteral("<deleted Qt object>");
            return QStringLiteral("<%1 '%2'>").arg(QLatin1String(h.object->metaObject()->className()),
                                                    h.object->objectName());
        });

    // getMainModule and findChild call alive() only so they fail like the other methods once the
    // console object is gone.
    py::class_<VeskHandle>(m, "Vesk")
        .def("getMainModule", [](VeskHandle &h) { alive(h.object); return mainModule(); },
             mainModuleDoc)
        .def("createWindow", [](VeskHandle &h) { return ScriptBinding::wrap(alive(h.object)->createWindow()); },
             "Shows a new, empty window and returns it; it does not keep the program open.")
        .def("findChild", [](VeskHandle &h, py::handle o, const QString &name) { alive(h.object); return findChild(o, name); },
             findChildDoc)
        .def("refresh",
             [](VeskHandle &h) {
                 PythonVeskObject *vesk = alive(h.object);
                 {
                     py::gil_scoped_release unlocked; // other Python threads may run meanwhile
                     vesk->refresh();
                 }
                 // Back under the lock, an interruption requested during the refresh (Ctrl+C, a
                 // close) is raised here as KeyboardInterrupt.
                 PythonEngine::instance()->raiseInterrupt();
             },
             "Serves the program's pending events (redraws, input), then returns.")
        .def("sleep",
             [](VeskHandle &h, long long sec) {
                 // Both checks run before the lock is released, so a bad argument fails while the
                 // interpreter can still take the error.
                 PythonVeskObject *vesk = alive(h.object);
                 const unsigned long seconds = notNegative(sec);
                 {
                     py::gil_scoped_release unlocked;
                     vesk->sleep(seconds);
                 }
                 PythonEngine::instance()->raiseInterrupt();
             },
             "Waits the given whole seconds (0 or more), serving input meanwhile; an interrupt ends it early.")
        .def("msleep",
             [](VeskHandle &h, long long msec) {
                 PythonVeskObject *vesk = alive(h.object);
                 const unsigned long milliseconds = notNegative(msec);
                 {
                     py::gil_scoped_release unlocked;
                     vesk->msleep(milliseconds);
                 }
                 PythonEngine::instance()->raiseInterrupt();
             },
             "Waits the given milliseconds (0 or more), serving input meanwhile; an interrupt ends it early.")
        .def("getVersion", [](VeskHandle &h) { return alive(h.object)->getVersion(); },
             "Returns the program's name and version as text.")
        .def("getBufferSize", [](VeskHandle &h) { return alive(h.object)->getBufferSize(); },
             "Returns the number of samples per channel in the oscilloscope's frames.");

    // Numeric setters only pass through finiteNumber; the ranges named in the doc strings are not
    // checked here.
    py::class_<AwgHandle>(m, "VeskAWG")
        .def("getMainModule", [](AwgHandle &h) { alive(h.object); return mainModule(); },
             mainModuleDoc)
        .def("findChild", [](AwgHandle &h, py::handle o, const QString &name) { alive(h.object); return findChild(o, name); },
             findChildDoc)
        .def("setWaveformSquare", [](AwgHandle &h) { alive(h.object)->setWaveformSquare(); },
             "Selects the square wave, as the generator panel's square button.")
        .def("setWaveformSine", [](AwgHandle &h) { alive(h.object)->setWaveformSine(); },
             "Selects the sine wave, as the generator panel's sine button.")
        .def("setWaveformExpo", [](AwgHandle &h) { alive(h.object)->setWaveformExpo(); },
             "Selects the exponential wave, as the generator panel's exponential button.")
        .def("setWaveformTriangle", [](AwgHandle &h) { alive(h.object)->setWaveformTriangle(); },
             "Selects the triangle wave, as the generator panel's triangle button.")
        .def("setWaveformConstant", [](AwgHandle &h) { alive(h.object)->setWaveformConstant(); },
             "Selects the constant level (set on the panel), as the generator panel's Constant button.")
        .def("setWaveformCustom", [](AwgHandle &h) { alive(h.object)->setWaveformCustom(); },
             "Selects the custom wave sent to the instrument, as the generator panel's Custom button.")
        .def("setWaveformWhiteNoise", [](AwgHandle &h) { alive(h.object)->setWaveformWhiteNoise(); },
             "Selects white noise, as the generator panel's White noise button.")
        .def("setWaveformPinkNoise", [](AwgHandle &h) { alive(h.object)->setWaveformPinkNoise(); },
             "Selects pink noise, as the generator panel's Pink noise button.")
        .def("setFrequency", [](AwgHandle &h, double f) { alive(h.object)->setFrequency(finiteNumber(f)); },
             "Sets the output frequency in Hz: 0.48 Hz to 125 kHz, in steps of 0.01 Hz.")
        .def("setLevelsAmplitude", [](AwgHandle &h, double val) { alive(h.object)->setLevelsAmplitude(finiteNumber(val)); },
             "Sets the amplitude in V: 0 to 2 V, in steps of 8.6 mV.")
        .def("setLevelsDutyCycle", [](AwgHandle &h, double val) { alive(h.object)->setLevelsDutyCycle(finiteNumber(val)); },
             "Sets the duty cycle in %: 0 to 99.9 %, held to 0.4 to 99.6 % in steps of 0.39 %.")
        .def("setLevelsOffset", [](AwgHandle &h, double val) { alive(h.object)->setLevelsOffset(finiteNumber(val)); },
             "Sets the offset in V: -2 to 2 V, held to -1.99 to 1.99 V in steps of 15.6 mV.")
        .def("setSweepEnabled", [](AwgHandle &h, bool enabled) { alive(h.object)->setSweepEnabled(enabled); },
             "Switches the sweep on (True) or off (False), as the Sweep panel's check box.")
        .def("setSweepTypeFrequency", [](AwgHandle &h) { alive(h.object)->setSweepTypeFrequency(); },
             "Makes the sweep vary the frequency.")
        .def("setSweepTypeAmplitude", [](AwgHandle &h) { alive(h.object)->setSweepTypeAmplitude(); },
             "Makes the sweep vary the amplitude.")
        .def("setSweepTypeDutyCycle", [](AwgHandle &h) { alive(h.object)->setSweepTypeDutyCycle(); },
             "Makes the sweep vary the duty cycle.")
        .def("setSweepTypeOffset", [](AwgHandle &h) { alive(h.object)->setSweepTypeOffset(); },
             "Makes the sweep vary the offset.")
        .def("setSweepDirectionRising", [](AwgHandle &h) { alive(h.object)->setSweepDirectionRising(); },
             "Sweeps from the start to the end, over and over.")
        .def("setSweepDirectionPingPong", [](AwgHandle &h) { alive(h.object)->setSweepDirectionPingPong(); },
             "Sweeps from the start to the end and back, over and over.")
        .def("setSweepDirectionFaling", [](AwgHandle &h) { alive(h.object)->setSweepDirectionFaling(); },
             "Sweeps from the end to the start, over and over.")
        .def("setSweepSpeed", [](AwgHandle &h, int val) { alive(h.object)->setSweepSpeed(val); },
             "Sets the sweep speed: a whole number, 1 to 127, as the Speed slider.")
        .def("setSweepStart", [](AwgHandle &h, double val) { alive(h.object)->setSweepStart(finiteNumber(val)); },
             "Sets the sweep's start in Start slider steps, 0 to 255 (not Hz, V or %), at most the end.")
        .def("setSweepEnd", [](AwgHandle &h, double val) { alive(h.object)->setSweepEnd(finiteNumber(val)); },
             "Sets the sweep's end in End slider steps, 0 to 255 (not Hz, V or %), at least the start.");
}

namespace ScriptBinding {

// The most specific handle wins: PythonVeskObject gets Vesk, PythonVeskObjectAWG gets VeskAWG,
// anything else the generic QObject, and null gives None.
py::object wrap(QObject *object)
{
    if (!object)
        return py::none();
    // Importing _vesk first registers its classes, which py::cast needs before it can build a
    // handle.
    py::module_::import("_vesk");
    if (auto *vesk = qobject_cast<PythonVeskObject *>(object))
        return py::cast(VeskHandle{vesk});
    if (auto *awg = qobject_cast<PythonVeskObjectAWG *>(object))
        return py::cast(AwgHandle{awg});
    return py::cast(ObjectHandle{object});
}

} // namespace ScriptBinding
