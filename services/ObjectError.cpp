/*
 * Builds ObjectError's source from the running executable's base name, a point and the class name.
 * It falls back to "ZVR" when there is no application object or the name comes out empty.
 */
#include "services/ObjectError.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

std::string ProgramName() {
    if (!QCoreApplication::instance()) return "ZVR";
    const QString name = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    return name.isEmpty() ? "ZVR" : name.toStdString();
}

}  // namespace

ObjectError::ObjectError(std::int32_t Number, const std::string& Description, const std::string& SourceName)
    : ZvrError(Description), m_Number(Number), m_Source(ProgramName() + "." + SourceName) {}
