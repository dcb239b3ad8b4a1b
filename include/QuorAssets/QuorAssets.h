#pragma once

// The whole public interface of the library in one include.

#include <QuorAssets/Export.h>
#include <QuorAssets/foundation/ErrorItem.h>
#include <QuorAssets/foundation/ErrorManager.h>
#include <QuorAssets/foundation/Exceptions.h>
#include <QuorAssets/foundation/FileNames.h>
#include <QuorAssets/foundation/IErrorListener.h>
#include <QuorAssets/foundation/IFileLoader.h>
#include <QuorAssets/foundation/Link.h>
#include <QuorAssets/foundation/LocalizedString.h>
#include <QuorAssets/foundation/Lockable.h>
#include <QuorAssets/foundation/NamedObject.h>
#include <QuorAssets/foundation/Object.h>
#include <QuorAssets/foundation/PacMan.h>
#include <QuorAssets/foundation/PathElement.h>
#include <QuorAssets/foundation/PropertyPath.h>
#include <QuorAssets/foundation/ResourceManager.h>
#include <QuorAssets/foundation/String.h>
#include <QuorAssets/foundation/Vector.h>
#include <QuorAssets/foundation/VersionedObject.h>
#include <QuorAssets/native/headers/BasePointerTypesCPPWriter.h>
#include <QuorAssets/native/headers/CPPWriter.h>
#include <QuorAssets/native/headers/ICPPWriter.h>
#include <QuorAssets/native/headers/IValueTypesCPPWriter.h>
#include <QuorAssets/native/headers/TypesCPPWriter.h>
#include <QuorAssets/native/images/BasicBinaryOffsetResolver.h>
#include <QuorAssets/native/images/BasicBinaryStrategy.h>
#include <QuorAssets/native/images/BigEndianBinaryStream.h>
#include <QuorAssets/native/images/BinaryStream.h>
#include <QuorAssets/native/images/IBinaryOffsetResolver.h>
#include <QuorAssets/native/images/IBinaryStrategy.h>
#include <QuorAssets/native/images/IValueBinaryWriter.h>
#include <QuorAssets/native/images/ValueBinaryReader.h>
#include <QuorAssets/native/images/ValueBinaryWriter.h>
