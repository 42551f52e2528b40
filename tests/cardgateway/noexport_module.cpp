// A client module of the wrong kind: loads, but lacks the approval export.
extern "C" __attribute__((visibility("default"))) int KSCATVersion()
{
    return 1;
}
