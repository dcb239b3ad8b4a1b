#include "support/FileTree.h"

#include <QuorAssets/foundation/ErrorManager.h>
#include <QuorAssets/model/registry/TemplateManager.h>
#include <QuorAssets/model/types/Property.h>
#include <QuorAssets/model/types/Template.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace QuorAssets2009
{
namespace
{

/// The thread that each call came on, the messages and the number of loads.
struct Calls
{
    std::vector<std::thread::id> mThreads;
    std::vector<std::string> mMessages;
    int mLoads = 0;
};

thread_local int tMarker = 0;

/// The template of file `i` of a chain.
std::string TemplateOf(int i)
{
    std::string name = "p.T";
    name += std::to_string(i);
    return name;
}

class RecordingRegistry : public TemplateManager
{
public:
    explicit RecordingRegistry(Calls& calls) : mCalls(calls) {}

protected:
    bool LoadFile(const char* file) override
    {
        mCalls.mThreads.push_back(std::this_thread::get_id());
        ++mCalls.mLoads;
        EXPECT_EQ(tMarker, 1) << "thread-local state does not follow the load";
        return TemplateManager::LoadFile(file);
    }

private:
    Calls& mCalls;
};

class RecordingErrors : public ErrorManager
{
public:
    explicit RecordingErrors(Calls& calls) : mCalls(calls) { SetVerbose(false); }

    void OnError(int level, const char* source, int line, const char* message) override
    {
        mCalls.mThreads.push_back(std::this_thread::get_id());
        mCalls.mMessages.push_back(message);
        ErrorManager::OnError(level, source, line, message);
    }

private:
    Calls& mCalls;
};

TEST(LoadThreadTest, AChainOfFiveThousandFilesLoadsOnTheCallersThread)
{
    // File i says something, then shows the template of file i + 1, which makes that file be read, so that
    // all the files are read one inside another.
    constexpr int kFiles = 5000;
    Testing::FileTree tree;
    for (int i = 0; i < kFiles; ++i)
    {
        std::string text =
            "<?xml version='1.0'?>\n<templates package='p'>\n<note" + std::to_string(i) + "/>\n";
        if (i + 1 < kFiles)
            text += "<view name='V' template='" + TemplateOf(i + 1) + "'/>\n";
        text += "<template name='T" + std::to_string(i) + "'/>\n</templates>\n";
        tree.Write("lib/p/T" + std::to_string(i) + ".template", text);
    }

    Calls calls;
    RecordingRegistry registry(calls);
    RecordingErrors errors(calls);
    registry.SetErrorManager(&errors);
    registry.AddSearchPath(tree.Path("lib").c_str(), false);
    tMarker = 1;
    EXPECT_TRUE(registry.LoadTemplate("p.T0", nullptr));
    tMarker = 0;

    // Every file was read, in order, and said what it had to say at its place.
    ASSERT_EQ(calls.mMessages.size(), std::size_t(kFiles));
    for (int i = 0; i < kFiles; i += 997)
        EXPECT_EQ(calls.mMessages[i], "Unknown XML tag 'note" + std::to_string(i) + "', skipping element.");
    EXPECT_GE(calls.mLoads, kFiles);
    for (const std::thread::id thread : calls.mThreads)
        ASSERT_EQ(thread, std::this_thread::get_id());
    for (int i = 0; i < kFiles; i += 997)
        EXPECT_NE(registry.GetTemplate(TemplateOf(i).c_str()), nullptr) << i;
}

} // namespace
} // namespace QuorAssets2009
