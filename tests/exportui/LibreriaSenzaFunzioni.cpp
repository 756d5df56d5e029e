// A library of the suite's name that exports none of the functions the program looks for.
extern "C" __attribute__((visibility("default"))) int NessunaFunzioneAttesa() { return 0; }
