// replaced by the shell
