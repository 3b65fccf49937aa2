# Finds the JDK for the JNI host and its JVM test. Included from src/host and tests/host, since
# FindJNI's targets are local to the directory that finds them.
#
# CMake 3.25's FindJNI does not find Debian's JDK 17 on its own, and another JDK may be
# installed beside it: point it at the Debian one unless the builder chose a JDK.
# Debian names the folder after the architecture (java-17-openjdk-amd64, -arm64, ...).
file(GLOB _morvek_jdk17 LIST_DIRECTORIES true "/usr/lib/jvm/java-17-openjdk-*")
set(_morvek_jdk17_first "")
if(_morvek_jdk17)
  list(SORT _morvek_jdk17)
  list(GET _morvek_jdk17 0 _morvek_jdk17_first)
endif()
set(MORVEK_JAVA_HOME "${_morvek_jdk17_first}" CACHE PATH "JDK for the JNI host and its test")
if(EXISTS "${MORVEK_JAVA_HOME}/include/jni.h")
  set(ENV{JAVA_HOME} "${MORVEK_JAVA_HOME}")
  set(JAVA_HOME "${MORVEK_JAVA_HOME}")
endif()
find_package(JNI QUIET COMPONENTS JVM)
option(MORVEK_JNI "Build the JNI host and its JVM test" ${JNI_FOUND})
if(MORVEK_JNI AND NOT JNI_FOUND)
  message(FATAL_ERROR "MORVEK_JNI is ON but no JDK was found; set MORVEK_JAVA_HOME")
endif()
