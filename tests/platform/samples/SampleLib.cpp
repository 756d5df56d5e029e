// A library with one exported C function, loaded by name in the loader's tests.
extern "C" __attribute__((visibility("default"))) int sampleTwice(int value)
{
    return 2 * value;
}
