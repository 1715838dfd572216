#pragma once

#include "platform/registry/RegKeyNode.h"

#include <QByteArray>
#include <QString>

// The Windows registry export text ("REGEDIT4"): one section per key,
// "[HKEY_...\Key\Sub]", then its values, one a line:
//   "Name"="text"   "Name"=dword:0000002a   "Name"=hex:01,02   "Name"=hex(7):..   @="default"
// Only the backslash and the double quote are escaped inside quotes; a line
// break inside quotes belongs to the text, as regedit itself writes it.

// Reads a hive whose sections all lie below RootName; raises ERegistryException
// naming FileName and the line when the text is not such a file.
std::unique_ptr<TRegKeyNode> ParseRegFile(const QByteArray& Bytes, const QString& RootName,
                                          const QString& FileName);

QByteArray FormatRegFile(const TRegKeyNode& Root, const QString& RootName);
