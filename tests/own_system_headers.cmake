# Fails when a source file uses a C library or POSIX name without including
# the header that declares it. A name that compiles only because another
# header happens to bring its header in breaks the build when a library
# update tidies its includes (as sys/mount.h once stopped including fcntl.h).
# Usage: cmake -DROOT=<repository> -P own_system_headers.cmake
# (The names are written as patterns, so that this file itself names none.)
#
# Each rule: the names (a regular expression over the code with its line
# comments taken out) and the headers of which one must be included.
set(rules
  "AT_(FDCWD|SYMLINK_NOFOLLOW|REMOVEDIR|EMPTY_PATH)|O_(RDONLY|WRONLY|RDWR|CREAT|EXCL|NOFOLLOW|NONBLOCK|CLOEXEC|DIRECTORY|TRUNC|APPEND|PATH|NOCTTY|TMPFILE)|open(at)|F_(GETFL|SETFL|SETLK|SETLKW|OFD_SETLK|GETFD|SETFD)|FD_CLOEXEC=fcntl.h"
  "rename(at|at2)=cstdio|stdio.h"
  "fstat(at)|mknod(at)?|mkfifo(at)?|fchmod(at)?|statx|S_ISREG|S_ISDIR|S_ISLNK|S_ISFIFO|S_ISCHR|S_ISBLK|S_ISSOCK|S_IFREG|S_IFIFO|S_IFCHR|S_ISUID|S_ISGID|umask|mkdir(at)|utimens(at)|futimens=sys/stat.h"
  "unlink(at)|fsync|fdatasync|readlink(at)|ftruncate|link(at)|symlink(at)|syscall|geteuid|getuid|getpid|getppid|sysconf|lseek|_exit|isatty|usleep=unistd.h"
  "SYS_[a-z_0-9]+=sys/syscall.h"
  "setenv|unsetenv|mkstemp|mkdtemp|realpath=cstdlib|stdlib.h"
  "mmap|munmap|madvise|MADV_[A-Z_]+|MAP_ANONYMOUS|MAP_PRIVATE|MAP_FAILED|PROT_READ|PROT_WRITE=sys/mman.h"
  "flock=sys/file.h"
  "::mount|::umount|::umount2|MS_BIND|MS_RDONLY=sys/mount.h"
  "SIGTERM|SIGKILL|SIGINT|SIGPIPE|SIGHUP|SIGCHLD|SIGUSR1|sigaction|sigemptyset|::kill=csignal|signal.h"
  "waitpid|WIFEXITED|WEXITSTATUS|WIFSIGNALED|WTERMSIG|WNOHANG=sys/wait.h"
  "opendir|fdopendir|readdir|closedir|dirfd=dirent.h"
  "POLLIN|POLLOUT|pollfd=poll.h"
  "inotify_init1?|inotify_add_watch|IN_CLOEXEC|IN_NONBLOCK=sys/inotify.h"
  "dlopen|dlsym|dlclose|dlerror|RTLD_[A-Z]+=dlfcn.h"
  "errno|EEXIST|ENOENT|EINTR|EAGAIN|ELOOP|EACCES|EXDEV|ENOTDIR|EISDIR|EPERM|ENOSPC|EBUSY|EINVAL|EWOULDBLOCK=cerrno|errno.h"
  "strerror|strlen|memcpy|memset|memcmp|strcmp|strncmp|strchr|strrchr|strstr=cstring|string.h"
  "clock_gettime|CLOCK_MONOTONIC|CLOCK_REALTIME|nanosleep|localtime_r|gmtime_r|strftime=ctime|time.h"
  "getrlimit|setrlimit|RLIMIT_[A-Z]+|getrusage|RUSAGE_SELF=sys/resource.h"
  "prctl|PR_SET_[A-Z_]+=sys/prctl.h"
  "makedev=sys/sysmacros.h"
  "unshare|CLONE_NEW[A-Z]+|sched_setaffinity|sched_getaffinity|CPU_ZERO|CPU_SET=sched.h"
  "getpwuid|getpwuid_r=pwd.h"
  "uname=sys/utsname.h"
  "ioctl=sys/ioctl.h"
)
set(files "")
foreach(folder src tests bench fuzz)
  file(GLOB_RECURSE found "${ROOT}/${folder}/*.cpp" "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.cc")
  list(APPEND files ${found})
endforeach()
set(offenders "")
foreach(source IN LISTS files)
  file(READ "${source}" text)
  # The includes, then the code without its line comments and #include lines.
  string(REGEX MATCHALL "#[ \t]*include[ \t]*<[^>]+>" includes "${text}")
  string(REGEX REPLACE "//[^\n]*" "" code "${text}")
  string(REGEX REPLACE "#[ \t]*include[^\n]*" "" code "${code}")
  foreach(rule IN LISTS rules)
    string(REGEX MATCH "^(.*)=([^=]*)$" unused "${rule}")
    set(names "${CMAKE_MATCH_1}")
    set(headers "${CMAKE_MATCH_2}")
    string(REGEX MATCH "(^|[^A-Za-z0-9_.>])(${names})([^A-Za-z0-9_]|$)" hit "${code}")
    if(NOT hit)
      continue()
    endif()
    string(REGEX REPLACE "^[^A-Za-z0-9_]+|[^A-Za-z0-9_]$" "" hit "${hit}")
    string(REPLACE "|" ";" accepted "${headers}")
    set(included FALSE)
    foreach(header IN LISTS accepted)
      string(REPLACE "." "\\." pattern "${header}")
      if(includes MATCHES "<${pattern}>")
        set(included TRUE)
      endif()
    endforeach()
    if(NOT included)
      file(RELATIVE_PATH shown "${ROOT}" "${source}")
      list(APPEND offenders "${shown} uses ${hit} without <${headers}>")
    endif()
  endforeach()
endforeach()
if(offenders)
  list(JOIN offenders "\n  " listed)
  message(FATAL_ERROR "Include the header of each system name a file uses:\n  ${listed}")
endif()
