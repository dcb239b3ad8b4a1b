#pragma once

#include <QuorAssets/foundation/IErrorListener.h>
#include <QuorAssets/xml/IXMLListener.h>
#include <QuorAssets/xml/XMLParser.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace QuorAssets2009::Testing
{

/// Keeps every message as "level line: text".
struct MessageLog : IErrorListener
{
    void OnError(int level, const char*, int line, const char* message) override
    {
        mMessages.push_back(std::to_string(level) + " " + std::to_string(line) + ": " + message);
    }
    std::vector<std::string> mMessages;
};

/// Keeps every XML event as text, with the line it was delivered on and the attributes asked for.
struct EventLog : IXMLListener
{
    bool OnBeginElement(const char* name) override
    {
        std::string event = std::string("<").append(name).append(">");
        for (const std::string& attribute : mAttributes)
            if (const char* value = GetParser()->FindAttribute(attribute.c_str()))
                event += " " + attribute + "=" + value;
        return Record(event) && mBeginResult;
    }
    bool OnEndElement(const char* name) override
    {
        return Record(std::string("</").append(name).append(">"));
    }
    bool OnComment(const char* text) override { return Record(std::string("comment ").append(text)); }
    bool OnText(const char* text) override { return Record(std::string("text ").append(text)); }

    bool Record(std::string event)
    {
        if (mWithLines)
            event = std::to_string(GetParser()->GetLineCount()) + " " + event;
        mEvents.push_back(std::move(event));
        return true;
    }

    std::vector<std::string> mAttributes; ///< Looked up at each begin event.
    bool mWithLines = false;
    bool mBeginResult = true;
    std::vector<std::string> mEvents;
};

/// A file with the given bytes, in a folder of its own, that is removed with the object. Tests may run
/// side by side, so each folder has a name of its own.
class TemporaryFile
{
public:
    TemporaryFile(const std::string& name, const std::string& bytes)
        : mFolder(std::filesystem::temp_directory_path() /
                  ("xml_test_" + std::to_string(std::random_device()()))),
          mPath(mFolder / name)
    {
        std::filesystem::create_directories(mFolder);
        std::ofstream(mPath, std::ios::binary) << bytes;
    }
    ~TemporaryFile() { std::filesystem::remove_all(mFolder); }
    std::string Folder() const { return mFolder.string(); }
    std::string Path() const { return mPath.string(); }

private:
    std::filesystem::path mFolder;
    std::filesystem::path mPath;
};

} // namespace QuorAssets2009::Testing
