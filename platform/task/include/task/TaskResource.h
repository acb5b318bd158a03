// IDs of the task library's resources in the language modules. The resource
// scripts lang/<id>/Lang.rc include this file, and so does the library, so a
// resource has one number in both. Plain #define lines only: the resource
// compiler reads this file too.
#ifndef KIVTASK_TASKRESOURCE_H
#define KIVTASK_TASKRESOURCE_H

// The scan-area browser
#define IDD_TASK_SCANAREAS 30200
#define IDC_TASK_AREAS_TREE 1001
#define IDC_TASK_AREAS_PATH 1002
#define IDC_TASK_AREAS_HIDDEN 1003

// Strings of the task library: 30200 to 30299
#define IDS_TASK_AREAS_FILESYSTEM 30200
#define IDS_TASK_AREAS_HOME 30201
#define IDS_TASK_AREAS_READING 30202
#define IDS_TASK_AREAS_UNREADABLE 30203

#endif
